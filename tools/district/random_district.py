"""A district of any size with seeded random attributes, written row by row.

Parcels are laid out in rows (see layout.py) centred on northing -35000 and easting -5000 of
plane zone 9. The rows are grouped into bands and the cells of a row into segments; each
(band, segment) is one 小字, and blocks of them form the 大字. Only the current row and the
provisional boundaries under way are held in memory.
"""

import math
from collections import Counter

from . import files
from .layout import Point, Row, SheetGrid, cell_ring, ring_area, ring_bounds, ring_twice_area
from .model import Constituent, Owner, Parcel, Sheet, registered_area, rounded_area
from .names import (BODIES, GIVEN_NAMES, KOAZA_NAMES, OAZA_HEADS, OAZA_TAILS, SURNAMES,
                    full_width, half_kana, kanji_number)
from .random_pick import Picker, Weighted

CENTRE_X, CENTRE_Y = -35000.0, -5000.0
ROW_PITCH = 25.0          # depth of a row plus its road
MEAN_CELL_WIDTH = 13.0
SHEET_DX, SHEET_DY = 150.0, 200.0   # frame of a 1:500 sheet (northing, easting)
SEGMENTS_PER_OAZA, BANDS_PER_OAZA = 4, 4

CATEGORY = Weighted([("3", 40), ("1", 20), ("2", 20), ("7", 6), ("23", 5), ("19", 3), ("6", 1),
                     ("10", 1), ("11", 1), ("20", 1), ("9", 1), ("24", 0.5), ("81", 0.3),
                     ("83", 0.2)])
PRECISION = {"3": "2", "1": "3", "2": "3", "7": "4", "9": "4"}
CONTROL_KIND = Weighted([("5", 48), ("6", 25), ("4", 8), ("1", 2), ("2", 3), ("3", 3), ("0", 2),
                         ("7", 1), ("9", 1), ("10", 2), ("12", 2), ("", 3)])
CONTROL_PREFIX = {"0": "F", "1": "三", "2": "四", "3": "H", "4": "T", "5": "TA", "6": "S",
                  "7": "SN", "9": "ZK", "10": "N", "12": "Z", "": "E"}
CONTROL_GRADE = {"1": "3", "2": "4", "4": "1", "5": "2", "6": "4", "3": "0"}
MARKER = Weighted([("2", 50), ("3", 20), ("1", 20), ("0", 8), ("4", 2)])
MATERIAL = Weighted([("3", 40), ("4", 20), ("2", 20), ("1", 10), ("7", 3), ("8", 3), ("10", 2),
                     ("0", 2)])
POINT_KIND = Weighted([("1", 90), ("3", 4), ("2", 2), ("", 4)])
BEND_CHANCE = 0.95          # an edge of a cell has a bend point; 250000 parcels give ~1e6 points
EDGE_KIND = Weighted([("1", 70), (None, 20), ("", 10)])   # None leaves the field out
RARE_EDGE_KIND = Weighted([("5", 3), ("6", 3), ("7", 1), ("12", 1), ("65536", 1)])
SHEET_SOURCE = Weighted([("1", 86), ("2", 2.5), ("3", 2.5), ("4", 2.5), ("5", 2.5), ("6", 2.5),
                         ("", 1.5)])
SHEET_BODY = {"1": "見本市", "2": "東京都", "3": "見本土地改良区", "4": "見本市",
              "5": "見本興業株式会社", "6": "見本市水道局", "": ""}
OUTSIDE_TOWNS = ["見本台市緑町", "北見本町本郷", "見本台市栄町"]


class Anomalies:
    """Rates of the faults that a large district carries on purpose."""

    def __init__(self, enabled):
        self.duplicate_point = 0.02 if enabled else 0.0
        self.unknown_vertex = 0.01 if enabled else 0.0
        self.missing_parcel = 0.01 if enabled else 0.0
        self.unknown_boundary_vertex = 0.01 if enabled else 0.0
        self.empty_area = enabled   # a 筆 whose 地積 is left empty, on half a percent of them


class Region:
    __slots__ = ("oaza", "koaza", "oaza_name", "koaza_name", "surveyed", "mapped")

    def __init__(self, oaza, koaza, oaza_name, koaza_name, surveyed, mapped):
        self.oaza, self.koaza = oaza, koaza
        self.oaza_name, self.koaza_name = oaza_name, koaza_name
        self.surveyed, self.mapped = surveyed, mapped

    def same_as(self, other):
        return self.oaza == other.oaza and self.koaza == other.koaza


class Plan:
    """Size of the grid and the 大字/小字 of every cell."""

    def __init__(self, parcels, pick):
        self.parcels = parcels
        self.cols = max(1, min(parcels, round(math.sqrt(parcels * ROW_PITCH / MEAN_CELL_WIDTH))))
        self.rows = -(-parcels // self.cols)
        self.segment = max(3, min(30, self.cols // 3))
        self.band = max(2, min(25, self.rows // 3))
        segments = -(-self.cols // self.segment)
        self.oaza_cols = -(-segments // SEGMENTS_PER_OAZA)
        bands = -(-self.rows // self.band)
        oaza_count = self.oaza_cols * -(-bands // BANDS_PER_OAZA)
        combos = [h + t for h in OAZA_HEADS for t in OAZA_TAILS]
        self.oaza_names = [combos[i % len(combos)] + ("" if i < len(combos) else kanji_number(
            i // len(combos) + 1)) for i in range(oaza_count)]
        self.oaza_names = pick.shuffled(self.oaza_names)
        self.oaza_dates = []
        for i in range(oaza_count):
            year, month = 2008 + i % 14, 1 + pick.index(12)
            mapped_year, mapped_month = (year, month + 6) if month <= 6 else (year + 1, month - 6)
            self.oaza_dates.append((f"{year}{month:02d}", f"{mapped_year}{mapped_month:02d}"))
        self._regions = {}
        self.x_south = CENTRE_X - self.rows * ROW_PITCH / 2
        self.y_west = CENTRE_Y - self.cols * MEAN_CELL_WIDTH / 2

    def cells_in_row(self, r):
        return self.cols if r < self.rows - 1 else self.parcels - self.cols * (self.rows - 1)

    def region(self, r, c):
        band, segment = r // self.band, c // self.segment
        found = self._regions.get((band, segment))
        if found is None:
            index = (band // BANDS_PER_OAZA) * self.oaza_cols + segment // SEGMENTS_PER_OAZA
            # The first 大字 has no 小字 at all, as some do.
            koaza = 0 if index == 0 and len(self.oaza_names) > 1 else (
                (band % BANDS_PER_OAZA) * SEGMENTS_PER_OAZA + segment % SEGMENTS_PER_OAZA + 1)
            koaza_name = "" if koaza == 0 else KOAZA_NAMES[(koaza - 1) % len(KOAZA_NAMES)] + (
                "" if koaza <= len(KOAZA_NAMES) else kanji_number((koaza - 1) // len(KOAZA_NAMES) + 1))
            found = Region(index + 1, koaza, self.oaza_names[index], koaza_name,
                           *self.oaza_dates[index])
            self._regions[(band, segment)] = found
        return found

    def sheet_grid(self):
        x0 = math.floor((self.x_south - 10) / SHEET_DX) * SHEET_DX
        y0 = math.floor((self.y_west - 10) / SHEET_DY) * SHEET_DY
        rows = math.ceil((self.x_south + self.rows * ROW_PITCH + 10 - x0) / SHEET_DX)
        # rows of random widths may run past the mean length; leave room for that
        cols = math.ceil((self.y_west + self.cols * MEAN_CELL_WIDTH * 1.05 + 20 - y0) / SHEET_DY)
        return SheetGrid(x0, y0, SHEET_DX, SHEET_DY, rows, cols,
                         lambda i, j: f"MH{i + 1:03d}-{j + 1:03d}")


class Lots:
    """Lot numbers per (大字, 小字): 1, 2, 3-1, 3-2, 4, ..."""

    def __init__(self, pick):
        self.pick = pick
        self.state = {}

    def next(self, region):
        key = (region.oaza, region.koaza)
        number, branch, branches = self.state.get(key, (0, 0, 0))
        if branch < branches:
            branch += 1
        else:
            number += 1
            branch, branches = (1, 2 + self.pick.index(2)) if self.pick.chance(0.1) else (0, 0)
        self.state[key] = (number, branch, branches)
        return f"{number}-{branch}" if branches else str(number)


class Owners:
    """A pool of people and bodies; an owner is derived from its number alone."""

    def __init__(self, size, plan):
        self.size = size
        self.plan = plan

    def person(self, i):
        surname, surname_kana = SURNAMES[i % len(SURNAMES)]
        given, given_kana = GIVEN_NAMES[(i // len(SURNAMES)) % len(GIVEN_NAMES)]
        post = f"19{i % 10}-{(i * 7919) % 10000:04d}"
        if i % 10 == 9:
            town = OUTSIDE_TOWNS[i % len(OUTSIDE_TOWNS)]
            address = f"神奈川県{town}{i % 97 + 1}番地{i % 13 + 1}"
        else:
            oaza = self.plan.oaza_names[i % len(self.plan.oaza_names)]
            address = f"東京都見本市{oaza}{i % 997 + 1}番地"
        return Owner(f"{i + 1:07d}", half_kana(f"{surname_kana}　{given_kana}"),
                     f"{surname}　{given}", post, address)

    def body(self, i):
        name, kana, form = BODIES[i % len(BODIES)]
        return Owner(f"9{i % len(BODIES):06d}", half_kana(kana), name, "190-0000",
                     "東京都見本市本町一丁目1番1号"), form


class RandomDistrict:
    def __init__(self, folder, base, parcels, seed, anomalies, zone=9, datum=2, old_areas=False):
        self.zone, self.datum = zone, datum
        self.old_areas = old_areas
        self.pick = Picker(seed)
        self.plan = Plan(parcels, self.pick)
        self.rates = Anomalies(anomalies)
        self.owners = Owners(max(20, parcels // 3), self.plan)
        self.lots = Lots(self.pick)
        self.folder, self.base = folder, base
        self.grid = self.plan.sheet_grid()
        self.counts = Counter()
        self.next_point = 1
        self.next_k_point = 1
        self.boundaries = {}   # (band, side line) -> [lin kind, vertex names]

    # --- whole file set ---------------------------------------------------------------------

    def write(self):
        with files.DistrictFiles(self.folder, self.base) as out:
            self.out = out
            self.write_header()
            self.write_sheets()
            self.write_control_points()
            for r in range(self.plan.rows):
                self.write_row(r)
            self.write_boundaries()
        return self.counts

    def write_header(self):
        plan = self.plan
        area = plan.rows * ROW_PITCH * plan.cols * MEAN_CELL_WIDTH / 1e6
        self.out.write("hed", files.hed_record(132999, "見本市", self.zone, "見本測量株式会社", "202304",
                                               f"見本市{plan.oaza_names[0]}地区", f"{area:.2f}", self.datum,
                                               "Ver2.0"))

    def write_sheets(self):
        grid, pick = self.grid, self.pick
        surveyed, mapped = self.plan.oaza_dates[0]
        lines = []
        for i in range(grid.rows):
            for j in range(grid.cols):
                source = SHEET_SOURCE.draw(pick)
                months = [surveyed, mapped]
                if source not in ("1", ""):
                    months = [f"{1975 + pick.index(30)}04", f"{1975 + pick.index(30)}11"] + months
                sheet = Sheet(grid.number(i, j), *grid.frame(i, j), source=source,
                              old_new="1" if source == "1" else "2", body=SHEET_BODY[source],
                              year_months=months)
                lines.append(files.map_record(sheet))
        self.out.write_lines("map", lines)
        self.counts["map sheets"] = len(lines)

    def write_control_points(self):
        plan, pick = self.plan, self.pick
        numbers = Counter()
        lines = []
        for _ in range(max(12, plan.parcels // 50)):
            kind = CONTROL_KIND.draw(pick)
            numbers[kind] += 1
            x = plan.x_south + pick.uniform(0, plan.rows * ROW_PITCH)
            y = plan.y_west + pick.uniform(0, plan.cols * MEAN_CELL_WIDTH)
            lines.append(files.tcp_record(
                f"{CONTROL_PREFIX[kind]}{numbers[kind]}", x, y, f"{pick.uniform(5, 60):.3f}", kind,
                CONTROL_GRADE.get(kind, "0"), MARKER.draw(pick), MATERIAL.draw(pick),
                f"20{pick.index(20):02d}{1 + pick.index(12):02d}", "2" if pick.chance(0.6) else "1"))
        self.out.write_lines("tcp", lines)
        self.counts["control points"] = len(lines)

    def write_boundaries(self):
        pick = self.pick
        lines = []
        for (_, _), (kind, names) in sorted(self.boundaries.items()):
            written = []
            for name in names:
                if pick.chance(self.rates.unknown_boundary_vertex):
                    name += "X"
                    self.counts["unknown boundary vertices"] += 1
                elif name.startswith("Ｋ") and pick.chance(0.5):
                    name = "K" + name[1:].translate(_HALF_DIGITS)
                written.append(name)
            lines.extend(files.lin_lines(kind, written, quoted=pick.chance(0.3)))
            self.counts["boundaries"] += 1
            self.counts["boundary vertices"] += len(written)
        self.out.write_lines("lin", lines)

    # --- one row ----------------------------------------------------------------------------

    def build_row(self, r, marked_lines):
        """Lays out row r; corners on the side lines in marked_lines get full-width names."""
        plan, pick = self.plan, self.pick
        cells = plan.cells_in_row(r)
        x_front = plan.x_south + r * ROW_PITCH + pick.jitter(0.5)
        x_back = x_front + pick.uniform(16, 21)
        skew = pick.jitter(1.0)
        ys = [plan.y_west + pick.jitter(0.5)]
        for _ in range(cells):
            ys.append(ys[-1] + pick.uniform(10, 16))
        front_xy = [(x_front + pick.jitter(0.3), y + pick.jitter(0.3)) for y in ys]
        back_xy = [(x_back + pick.jitter(0.3), y + skew + pick.jitter(0.3)) for y in ys]

        def bend(a, b):
            if not pick.chance(BEND_CHANCE):
                return None
            t = pick.uniform(0.3, 0.7)
            return a[0] + (b[0] - a[0]) * t + pick.jitter(0.4), a[1] + (b[1] - a[1]) * t

        front, front_bends = self.name_line(front_xy, [bend(front_xy[c], front_xy[c + 1])
                                                       for c in range(cells)], marked_lines)
        back, back_bends = self.name_line(back_xy, [bend(back_xy[c], back_xy[c + 1])
                                                    for c in range(cells)], marked_lines)
        return Row(front, back, front_bends, back_bends)

    def name_line(self, corners_xy, bends_xy, marked_lines):
        """Points of one line of a row, named in the order they are walked from the west."""
        corners, bends = [], []
        for k, (x, y) in enumerate(corners_xy):
            corners.append(self.new_point(x, y, k in marked_lines))
            if k < len(bends_xy):
                b = bends_xy[k]
                bends.append(None if b is None else self.new_point(b[0], b[1], False))
        return corners, bends

    def new_point(self, x, y, marked):
        # Points on boundaries that the provisional boundary file runs through are named in
        # full width, since its half-width vertex names are looked up in full width.
        if marked:
            name = "Ｋ" + full_width(str(self.next_k_point))
            self.next_k_point += 1
        else:
            name = f"P{self.next_point}"
            self.next_point += 1
        return Point(name, round(x, 3), round(y, 3))

    def write_row(self, r):
        regions = [self.plan.region(r, c) for c in range(self.plan.cells_in_row(r))]
        side_kinds = self.side_kinds(regions)
        row = self.build_row(r, side_kinds)
        self.write_points(r, row)
        self.extend_boundaries(r, row, side_kinds)
        rare = {}
        for c in range(row.cells):
            for part in ("front", "back"):
                if self.pick.chance(0.004):
                    rare[(part, c)] = RARE_EDGE_KIND.draw(self.pick)
        c = 0
        while c < row.cells:
            size = 1
            if self.pick.chance(0.005):
                size = 2 + self.pick.index(3)
                while size > 1 and (c + size > row.cells or
                                    not regions[c + size - 1].same_as(regions[c])):
                    size -= 1
            self.write_figure(row, c, c + size - 1, regions[c], side_kinds, rare)
            c += size

    def write_points(self, r, row):
        pick = self.pick
        surveyed = self.plan.region(r, 0).surveyed
        lines, duplicates = [], []
        elevation_base = 30 + 20 * math.sin(r / 40.0)
        for p in row.points():
            elevation = "" if pick.chance(0.05) else f"{elevation_base + pick.jitter(2):.2f}"
            lines.append(files.pnt_record(p.name, p.x, p.y, elevation, POINT_KIND.draw(pick),
                                          MARKER.draw(pick), MATERIAL.draw(pick), surveyed, "2",
                                          "2", ""))
            if pick.chance(self.rates.duplicate_point):
                duplicates.append(files.pnt_record(p.name, p.x + pick.jitter(0.05),
                                                   p.y + pick.jitter(0.05), elevation, "1", "0",
                                                   "0", surveyed, "2", "2", ""))
        self.out.write_lines("pnt", lines)
        self.out.write_lines("pnt", duplicates)
        self.counts["points"] += len(lines)
        self.counts["duplicate point records"] += len(duplicates)

    @staticmethod
    def side_kinds(regions):
        """Kind of each side line of a row: the west end is the municipal boundary; a change of
        大字 or 小字 between two cells is a 大字 or 字 boundary."""
        kinds = {0: "4"}
        for k in range(1, len(regions)):
            a, b = regions[k - 1], regions[k]
            if a.oaza != b.oaza:
                kinds[k] = "3"
            elif a.koaza != b.koaza:
                kinds[k] = "2"
        return kinds

    def extend_boundaries(self, r, row, side_kinds):
        lin_kind = {"4": 3, "3": 2, "2": 1}
        band = r // self.plan.band
        for k, kind in side_kinds.items():
            entry = self.boundaries.setdefault((band, k), [lin_kind[kind], []])
            entry[1].extend((row.front[k].name, row.back[k].name))

    def write_figure(self, row, c0, c1, region, side_kinds, rare):
        pick, out = self.pick, self.out
        ring, closing = cell_ring(row, c0, c1)
        vertices = []
        for point, (part, index) in ring:
            kind = side_kinds.get(index) if part == "side" else rare.get((part, index))
            vertices.append((point.name, kind if kind is not None else EDGE_KIND.draw(pick)))
        if pick.chance(self.rates.unknown_vertex):
            i = 1 + pick.index(len(vertices) - 1)
            vertices[i] = (vertices[i][0] + "X", vertices[i][1])
            self.counts["unknown vertex references"] += 1
        key = (region.oaza, region.koaza, region.oaza_name, region.koaza_name)
        if c1 > c0:
            parcel, extra = self.undetermined(row, c0, c1, region)
        else:
            parcel, extra = self.parcel(region, ring)
        out.write_lines("pol", files.pol_lines(key + (parcel.lot,), vertices, closing.name))
        self.counts["figures"] += 1
        self.counts["vertex records"] += len(vertices) + 1
        if pick.chance(self.rates.missing_parcel):
            self.counts["figures without parcel"] += 1
            return
        numbers = self.grid.numbers_touching(ring_bounds(ring))
        out.write_lines("atr", files.atr_lines(parcel, numbers))
        self.counts["parcels"] += 1
        self.counts["map number lines"] += len(numbers)
        for ext, lines in extra:
            out.write_lines(ext, lines)

    def parcel(self, region, ring):
        pick = self.pick
        category = CATEGORY.draw(pick)
        p = Parcel(region.oaza, region.koaza, region.oaza_name, region.koaza_name,
                   self.lots.next(region), precision=PRECISION.get(category, "3"),
                   mapping="2" if pick.chance(0.95) else "1", surveyed=region.surveyed,
                   mapped=region.mapped, category=category)
        # Drawn also without faults, so that a seed gives the same district either way.
        if pick.chance(0.005) and self.rates.empty_area:
            p.area = ""
            self.counts["parcels without area"] += 1
        else:
            p.area = self.area(ring, category)
        if category in ("19", "81", "83"):
            p.owner, p.ownership = self.owners.body(0)
            p.state = "6" if category != "19" else "1"
        elif pick.chance(0.04):
            p.owner, p.ownership = self.owners.body(pick.index(len(BODIES)))
        else:
            p.owner = self.owners.person(pick.index(self.owners.size))
            if category == "3" and pick.chance(0.3):
                p.land_use = "31"
        if p.ownership == "6" and pick.chance(0.03):
            return p, [("cos", self.co_owners(p))]
        return p, []

    def area(self, ring, category):
        """The 地積 of a parcel whose figure is the ring."""
        if self.old_areas:
            return rounded_area(ring_area(ring), category)
        return registered_area(ring_twice_area(ring), category)

    def co_owners(self, p):
        pick = self.pick
        count = 2 + pick.index(3)
        shares = {2: [(1, 2), (1, 2)], 3: [(1, 3)] * 3, 4: [(2, 4), (1, 4), (1, 8), (1, 8)]}[count]
        group = [(p.owner, *shares[0])]
        for n, d in shares[1:]:
            group.append((self.owners.person(pick.index(self.owners.size)), n, d))
        p.co_owned = "1"
        p.owner = Owner(p.owner.code, p.owner.kana, p.owner.name + f"　外{full_width(str(count - 1))}名",
                        p.owner.post_code, p.owner.address)
        self.counts["co-owner groups"] += 1
        self.counts["co-owners"] += count
        return files.cos_lines(p.key, group)

    def undetermined(self, row, c0, c1, region):
        pick = self.pick
        constituents = []
        for c in range(c0, c1 + 1):
            category = "1" if pick.chance(0.6) else "2"
            cell = cell_ring(row, c, c)[0]
            constituents.append(Constituent(
                region.oaza, region.koaza, region.oaza_name, region.koaza_name,
                self.lots.next(region), surveyed=region.surveyed, category=category,
                area="" if pick.chance(0.2) else self.area(cell, category),
                owner=self.owners.person(pick.index(self.owners.size))))
        lot = "+".join(c.lot for c in constituents)
        p = Parcel(region.oaza, region.koaza, region.oaza_name, region.koaza_name, lot,
                   state="3", surveyed=region.surveyed, mapped=region.mapped, category="1")
        self.counts["undetermined parcels"] += 1
        self.counts["constituents"] += len(constituents)
        return p, [("und", files.und_lines(region.oaza, region.koaza, lot, constituents))]


_HALF_DIGITS = str.maketrans("０１２３４５６７８９", "0123456789")


def write_random_district(folder, base, parcels, seed, anomalies, zone=9, datum=2, old_areas=False):
    return RandomDistrict(folder, base, parcels, seed, anomalies, zone, datum, old_areas).write()
