"""The nine files of a data set: opening them and formatting their records.

Every record is built as a str and written through a cp932 text stream whose line ends are
CR LF, so a character outside code page 932 fails loudly instead of being written wrongly.
"""

from decimal import Decimal

EXTENSIONS = ("hed", "map", "tcp", "pnt", "atr", "pol", "cos", "und", "lin")


def coord(value):
    """A coordinate in metres with three decimals."""
    return f"{value:.3f}"


def thousandths(value):
    """A coordinate as the files hold it, in whole thousandths of a metre: what a reader of the
    written text gets, whatever the float's digits beyond the third."""
    return int(Decimal(coord(value)).scaleb(3))


def record(*fields):
    """Fields joined by commas; the format has no quoting, so a comma inside a field is a bug."""
    texts = ["" if f is None else str(f) for f in fields]
    for text in texts:
        if "," in text or "\r" in text or "\n" in text:
            raise ValueError(f"field cannot hold a comma or a line end: {text!r}")
    return ",".join(texts)


class DistrictFiles:
    """The nine output files of one data set, open for writing until closed."""

    def __init__(self, folder, base):
        self.paths = {ext: folder / f"{base}.{ext}" for ext in EXTENSIONS}
        self._streams = {}
        try:
            for ext, path in self.paths.items():
                self._streams[ext] = open(path, "w", encoding="cp932", newline="\r\n")
        except BaseException:
            self.close()
            raise

    def write(self, ext, line):
        self._streams[ext].write(line + "\n")

    def write_lines(self, ext, lines):
        if lines:
            self._streams[ext].write("\n".join(lines) + "\n")

    def close(self):
        for stream in self._streams.values():
            stream.close()
        self._streams = {}

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


# --- record layouts -------------------------------------------------------------------------

def hed_record(code, name, zone, creator, created, district, area, datum, version):
    return record(code, name, zone, "", creator, created, district, area, datum, version)


def map_record(sheet):
    """One map sheet: number, scale, the four frame corners (X, Y each), body, source, old/new
    and the sixteen year-month fields."""
    x0, y0, x1, y1 = sheet.x0, sheet.y0, sheet.x1, sheet.y1
    corners = (x0, y0, x1, y0, x1, y1, x0, y1)  # lower left, upper left, upper right, lower right
    months = list(sheet.year_months) + [""] * (16 - len(sheet.year_months))
    return record(sheet.number, sheet.scale, *(coord(c) for c in corners), sheet.body,
                  sheet.source, sheet.old_new, *months)


def tcp_record(name, x, y, elevation, kind, grade, marker, material, surveyed, method):
    return record(name, coord(x), coord(y), elevation, kind, grade, marker, material, surveyed, method)


def pnt_record(name, x, y, elevation, kind, marker, material, surveyed, method, acquisition,
               shared_use):
    return record(name, coord(x), coord(y), elevation, kind, marker, material, surveyed, method,
                  acquisition, shared_use)


def atr_lines(p, map_numbers):
    """The parcel line (21 fields) followed by its map-number lines."""
    head = record(p.oaza, p.koaza, p.oaza_name, p.koaza_name, p.lot, p.precision, p.mapping,
                  p.state, p.surveyed, p.mapped, p.category, p.area, p.owner.code, p.owner.kana,
                  p.owner.name, p.owner.post_code, p.owner.address, p.co_owned, p.land_use,
                  p.ownership, len(map_numbers))
    return [head] + list(map_numbers)


def pol_lines(key, ring, closing_name):
    """A figure: header with the vertex count (closing vertex included), then one record per
    vertex. `ring` holds (name, kind text) pairs, the kind being that of the edge leaving the
    vertex; a kind of None leaves the field out, "" writes it empty."""
    oaza, koaza, oaza_name, koaza_name, lot = key
    lines = [record(oaza, koaza, oaza_name, koaza_name, lot, len(ring) + 1)]
    for name, kind in ring:
        lines.append(name if kind is None else f"{name},{kind}")
    lines.append(closing_name)
    return lines


def cos_lines(key, owners):
    """A co-owner group: parcel line with the owner count, then (owner, numerator, denominator)."""
    oaza, koaza, oaza_name, koaza_name, lot = key
    lines = [record(oaza, koaza, oaza_name, koaza_name, lot, len(owners))]
    for owner, numerator, denominator in owners:
        lines.append(record(owner.code, owner.kana, owner.name, owner.post_code, owner.address,
                            numerator, denominator))
    return lines


def und_lines(oaza, koaza, provisional_lot, constituents):
    """An undetermined parcel and its constituent lines (15 fields each)."""
    lines = [record(oaza, koaza, provisional_lot, len(constituents))]
    for c in constituents:
        lines.append(record(c.oaza, c.koaza, c.oaza_name, c.koaza_name, c.lot, c.state,
                            c.surveyed, c.category, c.area, c.owner.code, c.owner.kana,
                            c.owner.name, c.owner.post_code, c.owner.address, c.co_owned))
    return lines


def lin_lines(kind, names, quoted=False):
    """A provisional boundary: "kind,count" (optionally inside double quotes), then the names."""
    head = f"{kind},{len(names)}"
    return [f'"{head}"' if quoted else head] + list(names)
