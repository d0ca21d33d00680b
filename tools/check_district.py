#!/usr/bin/env python3
"""Checks that the nine files of a data set are well formed and agree with each other.

  check_district.py FOLDER/BASE     (the base path, e.g. examples/sample/MIHON)

Structural faults (a file that is not code page 932, a line not ended by CR LF, a blank line,
a group whose count does not match, a coordinate that is no number) are errors and make the
exit status 1. References that do not resolve (vertex names without a point, figures whose
parcel has no attribute line, duplicate point names) are counted and reported, since large
generated districts carry some on purpose.
"""

import sys
from collections import Counter

FULL_WIDTH = {c: chr(c + 0xFEE0) for c in range(0x21, 0x7F)}
FULL_WIDTH[0x20] = "\u3000"


class Report:
    def __init__(self):
        self.errors = []
        self.counts = Counter()

    def error(self, where, message):
        if len(self.errors) < 50:
            self.errors.append(f"{where}: {message}")
        else:
            self.counts["further errors"] += 1


def read_lines(path, report):
    data = path.read_bytes() if hasattr(path, "read_bytes") else open(path, "rb").read()
    try:
        text = data.decode("cp932")
    except UnicodeDecodeError as e:
        report.error(path, f"not code page 932: {e}")
        return []
    if text and not text.endswith("\r\n"):
        report.error(path, "last line is not ended by CR LF")
    lines = text.split("\r\n")
    if lines and lines[-1] == "":
        lines.pop()
    for number, line in enumerate(lines, 1):
        if "\r" in line or "\n" in line:
            report.error(f"{path}:{number}", "stray CR or LF inside a line")
        if line == "":
            report.error(f"{path}:{number}", "blank line")
    return lines


def is_number(text):
    try:
        float(text)
        return True
    except ValueError:
        return False


def to_int(text, default=0):
    try:
        return int(text)
    except ValueError:
        return default


class Groups:
    """Walks a file of head lines each followed by as many lines as its count field says."""

    def __init__(self, path, lines, report):
        self.path, self.lines, self.report, self.i = path, lines, report, 0

    def __iter__(self):
        while self.i < len(self.lines):
            number = self.i + 1
            head = self.lines[self.i]
            self.i += 1
            yield number, head

    def take(self, count, number):
        members = self.lines[self.i:self.i + count]
        if len(members) < count:
            self.report.error(f"{self.path}:{number}", f"group announces {count} lines, "
                              f"{len(members)} follow")
        self.i += count
        return members


def check(base):
    report = Report()
    path = {ext: f"{base}.{ext}" for ext in ("hed", "map", "tcp", "pnt", "atr", "pol", "cos",
                                             "und", "lin")}
    c = report.counts

    for number, line in enumerate(read_lines(path["hed"], report), 1):
        if len(line.split(",")) != 10:
            report.error(f"{path['hed']}:{number}", "header record needs 10 fields")
        c["header records"] += 1

    for number, line in enumerate(read_lines(path["map"], report), 1):
        fields = line.split(",")
        if len(fields) != 29 or not all(is_number(f) for f in fields[2:10]):
            report.error(f"{path['map']}:{number}", "map sheet needs 29 fields, 3 to 10 numbers")
        c["map sheets"] += 1
        c[f"map sheets of source '{fields[11] if len(fields) > 11 else ''}'"] += 1

    for number, line in enumerate(read_lines(path["tcp"], report), 1):
        fields = line.split(",")
        if len(fields) != 10 or not all(is_number(f) for f in fields[1:3]):
            report.error(f"{path['tcp']}:{number}", "control point needs 10 fields, X and Y numbers")
        c["control points"] += 1

    names = Counter()
    for number, line in enumerate(read_lines(path["pnt"], report), 1):
        fields = line.split(",")
        if len(fields) != 11 or not all(is_number(f) for f in fields[1:3]):
            report.error(f"{path['pnt']}:{number}", "point needs 11 fields, X and Y numbers")
        names[fields[0]] += 1
    c["point records"] = sum(names.values())
    c["point names used more than once"] = sum(1 for n in names.values() if n > 1)

    parcels = set()
    lines = read_lines(path["atr"], report)
    groups = Groups(path["atr"], lines, report)
    for number, head in groups:
        fields = head.split(",")
        if len(fields) != 21:
            report.error(f"{path['atr']}:{number}", f"parcel line has {len(fields)} fields, not 21")
            continue
        if fields[11] and not is_number(fields[11]):
            report.error(f"{path['atr']}:{number}", "area is no number")
        key = (to_int(fields[0]), to_int(fields[1]), fields[4])
        if key in parcels:
            report.error(f"{path['atr']}:{number}", f"parcel {key} listed twice")
        parcels.add(key)
        maps = groups.take(to_int(fields[20]), number)
        c["parcels"] += 1
        c["map number lines"] += len(maps)
        c["most map numbers of one parcel"] = max(c["most map numbers of one parcel"], len(maps))

    def resolve(name):
        return name in names

    lines = read_lines(path["pol"], report)
    groups = Groups(path["pol"], lines, report)
    kinds = Counter()
    for number, head in groups:
        fields = head.split(",")
        if len(fields) != 6 or to_int(fields[5]) < 2:
            report.error(f"{path['pol']}:{number}", "figure header needs 6 fields and a count")
            continue
        vertices = groups.take(to_int(fields[5]), number)
        c["figures"] += 1
        c["vertex records"] += len(vertices)
        if (to_int(fields[0]), to_int(fields[1]), fields[4]) not in parcels:
            c["figures without parcel"] += 1
        if vertices and vertices[-1].split(",")[0] != vertices[0].split(",")[0]:
            report.error(f"{path['pol']}:{number}", "closing vertex does not repeat the first")
        for vertex in vertices[:-1]:
            name, _, kind = vertex.partition(",")
            if not resolve(name):
                c["vertex names without point"] += 1
                c[f"unknown vertex {name}"] += 1 if c["vertex names without point"] <= 5 else 0
            kinds[kind] += 1
    for kind, count in sorted(kinds.items()):
        c[f"edges of kind '{kind}'"] = count

    lines = read_lines(path["cos"], report)
    groups = Groups(path["cos"], lines, report)
    for number, head in groups:
        fields = head.split(",")
        owners = groups.take(to_int(fields[-1]) if len(fields) == 6 else 0, number)
        if len(fields) != 6 or any(len(o.split(",")) != 7 for o in owners):
            report.error(f"{path['cos']}:{number}", "co-owner group needs 6 + n x 7 fields")
        if (to_int(fields[0]), to_int(fields[1]), fields[4] if len(fields) > 4 else "") not in parcels:
            c["co-owner groups without parcel"] += 1
        c["co-owner groups"] += 1
        c["co-owners"] += len(owners)

    lines = read_lines(path["und"], report)
    groups = Groups(path["und"], lines, report)
    for number, head in groups:
        fields = head.split(",")
        members = groups.take(to_int(fields[-1]) if len(fields) == 4 else 0, number)
        if len(fields) != 4 or any(len(m.split(",")) != 15 for m in members):
            report.error(f"{path['und']}:{number}", "undetermined parcel needs 4 + n x 15 fields")
        c["undetermined parcels"] += 1
        c["constituents"] += len(members)

    lines = read_lines(path["lin"], report)
    groups = Groups(path["lin"], lines, report)
    for number, head in groups:
        quoted = head.startswith('"') and head.endswith('"')
        fields = (head[1:-1] if quoted else head).split(",")
        if len(fields) != 2 or to_int(fields[0]) not in (1, 2, 3) or to_int(fields[1]) < 1:
            report.error(f"{path['lin']}:{number}", f"boundary header {head!r}")
            continue
        c["boundaries"] += 1
        c["boundary headers in quotes"] += quoted
        for name in groups.take(to_int(fields[1]), number):
            c["boundary vertices"] += 1
            if name.isascii() and name:    # looked up in its full-width form
                c["half-width boundary vertex names"] += 1
                name = name.translate(FULL_WIDTH)
            if not resolve(name):
                c["boundary vertex names without point"] += 1
    return report


def main(argv):
    if len(argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    base = argv[1]
    for suffix in (".hed", ".HED"):
        if base.endswith(suffix):
            base = base[:-len(suffix)]
    report = check(base)
    for what, count in report.counts.items():
        if count:
            print(f"{what}: {count}")
    for error in report.errors:
        print(f"error: {error}", file=sys.stderr)
    return 1 if report.errors else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
