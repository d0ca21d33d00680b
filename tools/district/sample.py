"""The bundled sample district MIHON: 27 figures in four rows, every value fixed by hand.

Layout (north up; rows 0-1 south of the road, rows 2-3 north of it; cells 0-6 west to east):

    cells       0 1 2 | 3 4 | 5 6
    大字/小字    本町 宮前 | 本町 寺下 | 東原 (no 小字)
    row 1, cells 0-2: one parcel of undetermined boundary 4+5+6
    between rows 1 and 2: the road strip 道1, crossing all four current map sheets

Four current 1:500 sheets (2 x 2) meet under the road; two older map series cover the same
frames, so most parcels list three map numbers and the road twelve. Four more sheets of other
sources lie north of the district. The areas are rounded, not cut as registration writes
them (rounded_area), so that three 宅地 show the check's area mismatch.
"""

from collections import Counter

from . import files
from .layout import Point, Row, SheetGrid, cell_ring, ring_area, ring_bounds, strip_ring
from .model import Constituent, Owner, Parcel, Sheet, rounded_area
from .names import full_width, half_kana

BASE = "MIHON"

ROW_LINES = [(-35130.0, -35072.0), (-35064.0, -35006.0), (-34996.0, -34938.0), (-34930.0, -34872.0)]
ROW_SKEW = [0.42, -0.35, 0.28, -0.51]
SIDE_LINES = [-5190.0, -5138.0, -5083.0, -5033.0, -4975.0, -4918.0, -4864.0, -4810.0]
FRONT_BENDS = {(0, 1), (0, 4), (2, 0), (2, 5), (3, 3)}
BACK_BENDS = {(0, 5), (1, 6), (3, 2)}
UNLISTED_POINT = (0, "front bend", 4)      # its name, P999, is in no .pnt record
DIGIT_NAMED_POINT = (3, "back", 7)         # named 1001

REGIONS = [(1, 1, "本町", "宮前")] * 3 + [(1, 2, "本町", "寺下")] * 2 + [(2, 0, "東原", "")] * 2
ROAD_REGION = (1, 0, "本町", "")
DATES = {1: ("202104", "202110"), 2: ("202105", "202111")}

# Kind text of ordinary edges per row: "1", written empty, or left out.
ORDINARY_KIND = ["1", "1", "", None]
SIDE_KIND = {0: "4", 3: "2", 5: "3"}
MARKED_LINES = set(SIDE_KIND)
SPECIAL_KIND = {("back", 0, 1): "5", ("back", 0, 3): "6", ("front", 3, 2): "7",
                ("back", 3, 4): "12", ("back", 2, 6): "65536"}


def _owner(code, kana, name, post, address):
    return Owner(code, half_kana(kana), name, post, address)


OWNERS = {
    "yamada": _owner("0000101", "ヤマダ　タロウ", '山田"太郎', "190-0001", "東京都見本市本町一丁目2番3号"),
    "sato": _owner("0000102", "サトウ　ハナコ", "佐藤　花子　外１名", "190-0002", "東京都見本市本町二丁目5番1号"),
    "sato2": _owner("0000112", "サトウ　ジロウ", "佐藤　次郎", "190-0002", "東京都見本市本町二丁目5番1号"),
    "suzuki": _owner("0000103", "スズキ　イチロウ", "鈴木　一郎　外２名", "190-0011", "東京都見本市東原103番地"),
    "suzuki2": _owner("0000113", "スズキ　ヨウコ", "鈴木　洋子", "190-0011", "東京都見本市東原103番地"),
    "suzuki3": _owner("0000123", "スズキ　ケンイチ", "鈴木　健一", "252-0100", "神奈川県見本台市緑町4番地7"),
    "takahashi": _owner("0000104", "タカハシ　シゲル", "高橋　茂", "190-0001", "東京都見本市本町一丁目8番12号"),
    "tanaka": _owner("0000105", "タナカ　サチコ", "田中　幸子", "190-0003", "東京都見本市本町三丁目1番4号"),
    "ito": _owner("0000106", "イトウ　マコト", "伊藤　誠", "190-0002", "東京都見本市本町二丁目9番6号"),
    "watanabe": _owner("0000107", "ワタナベ　カズオ", "渡辺　和夫", "190-0011", "東京都見本市東原56番地"),
    "nakamura": _owner("0000108", "ナカムラ　ヨウコ", "中村　洋子", "190-0003", "東京都見本市本町三丁目7番2号"),
    "kobayashi": _owner("0000109", "コバヤシ　ヒロシ", "小林　博", "190-0011", "東京都見本市東原12番地"),
    "kato": _owner("0000110", "カトウ　キヨシ", "加藤　清", "190-0001", "東京都見本市本町一丁目3番9号"),
    "yoshida": _owner("0000111", "ヨシダ　ケイコ", "吉田　恵子", "252-0101", "神奈川県見本台市栄町2番地3"),
    "city": _owner("9000001", "ミホンシ", "見本市", "190-0000", "東京都見本市本町一丁目1番1号"),
    "tokyo": _owner("9000002", "トウキョウト", "東京都", "163-0000", "東京都見本市本町一丁目1番1号"),
    "kogyo": _owner("9000003", "カブシキガイシャミホンコウギョウ", "見本興業株式会社", "190-0012",
                    "東京都見本市東原200番地"),
    "noen": _owner("9000004", "ユウゲンガイシャミホンノウエン", "有限会社見本農園", "190-0011",
                   "東京都見本市東原88番地"),
    "jinja": _owner("9000005", "シュウキョウホウジンミホンジンジャ", "宗教法人見本神社", "190-0011",
                    "東京都見本市東原1番地"),
}
OWNERSHIP = {"city": "2", "tokyo": "2", "kogyo": "4", "noen": "4", "jinja": "5"}
PRECISION = {"3": "2", "1": "3", "2": "3", "7": "4", "9": "4"}

# (row, cell) -> lot, 地目, owner, and any field that differs from the usual
PARCELS = {
    (0, 0): ("1", "1", "yamada", {}),
    (0, 1): ("2", "1", "takahashi", {}),
    (0, 2): ("3", "2", "tanaka", {}),
    (0, 3): ("1", "3", "sato", {"co_owned": "1"}),
    (0, 4): ("2", "3", "ito", {}),
    (0, 5): ("101", "7", "jinja", {}),
    (0, 6): ("102", "23", "kogyo", {}),
    (1, 3): ("3-1", "3", "watanabe", {}),
    (1, 4): ("3-2", "3", "nakamura", {"land_use": "31"}),
    (1, 5): ("103", "2", "suzuki", {"co_owned": "1"}),
    (1, 6): ("104", "1", "noen", {}),
    (2, 0): ("7", "3", "kobayashi", {}),
    (2, 1): ("8-1", "3", "kato", {"co_owned": ""}),
    (2, 2): ("8-2", "3", "yoshida", {"land_use": "31"}),
    (2, 3): ("4", "20", "city", {}),
    (2, 4): ("5", "3", "tanaka", {"land_use": "32"}),
    (2, 5): ("105", "10", "jinja", {}),
    (2, 6): ("106", "2", "takahashi", {}),
    (3, 0): ("9", "7", "tokyo", {}),
    (3, 1): ("10", "7", "noen", {}),
    (3, 2): ("11", "9", "watanabe", {"area": ""}),
    (3, 3): ("6", "2", "nakamura", {}),
    (3, 4): ("7", "3", "ito", {}),
    (3, 5): ("107", "1", "yamada", {}),
    (3, 6): ("108", "1", "kobayashi", {"missing": True}),
}
CO_OWNERS = {
    (0, 3): [("sato", 1, 2), ("sato2", 1, 2)],
    (1, 5): [("suzuki", 2, 4), ("suzuki2", 1, 4), ("suzuki3", 1, 4)],
}
UNDETERMINED = ((1, 0, 2), "4+5+6", [("4", "1", "yoshida", None), ("5", "1", "kato", ""),
                                      ("6", "2", "kobayashi", None)])

CONTROL_POINTS = [
    # name, X, Y, elevation, kind, grade, marker, material, surveyed, method
    ("見本山", -34790.412, -5150.268, "58.214", "1", "3", "3", "7", "199803", "2"),
    ("四見本", -35141.706, -4806.335, "21.930", "2", "4", "3", "7", "200107", "2"),
    ("H1", -35068.052, -5101.774, "15.402", "3", "0", "1", "10", "202003", "3"),
    ("T1", -35001.218, -5185.440, "18.115", "4", "1", "3", "4", "202009", "2"),
    ("T2", None, None, "18.560", "4", "2", "3", "4", "202009", "2"),
    ("T101", -35001.604, -4900.127, "18.903", "5", "2", "2", "2", "202011", "1"),
    ("T102", -34934.318, -5050.651, "20.377", "5", "2", "2", "2", "202011", "1"),
    ("S1", -35068.447, -4950.083, "15.988", "6", "4", "2", "2", "202102", "1"),
    ("S2", -34934.770, -4850.519, "21.064", "6", "4", "2", "2", "202102", "1"),
    ("N1", -34860.125, -5000.402, "23.771", "10", "0", "3", "4", "201806", "1"),
    ("Z1", -35140.563, -5195.310, "12.806", "12", "0", "0", "0", "201512", "4"),
    ("U1", -35140.208, -5000.917, "", "0", "0", "0", "0", "", "0"),
    ("E1", -34865.330, -4815.775, "24.118", "", "", "", "", "202102", ""),
]
T2_POINT = (2, "front", 5)   # control point T2 is this boundary point


def _jitter(r, k, salt):
    return ((r * 7 + k * 4 + salt * 5) % 11 - 5) * 0.0297


class SampleDistrict:
    def __init__(self, anomalies):
        self.anomalies = anomalies
        self.counts = Counter()
        self.next_point = 1
        self.next_marked = 1
        self.points = []          # (point, row, role) in .pnt order
        self.rows = [self.build_row(r) for r in range(len(ROW_LINES))]
        self.grids = self.sheet_grids()

    # --- geometry ---------------------------------------------------------------------------

    def build_row(self, r):
        x_front, x_back = ROW_LINES[r]
        front_xy = [(x_front + _jitter(r, k, 0), y + _jitter(r, k, 1)) for k, y in enumerate(SIDE_LINES)]
        back_xy = [(x_back + _jitter(r, k, 2), y + ROW_SKEW[r] + _jitter(r, k, 3))
                   for k, y in enumerate(SIDE_LINES)]
        cells = len(SIDE_LINES) - 1
        front, front_bends = self.name_line(r, "front", front_xy, [
            self.bend(front_xy, c, -0.452) if (r, c) in FRONT_BENDS else None for c in range(cells)])
        back, back_bends = self.name_line(r, "back", back_xy, [
            self.bend(back_xy, c, 0.381) if (r, c) in BACK_BENDS else None for c in range(cells)])
        return Row(front, back, front_bends, back_bends)

    @staticmethod
    def bend(line, c, offset):
        (xa, ya), (xb, yb) = line[c], line[c + 1]
        return (xa + xb) / 2 + offset, (ya + yb) / 2 + 1.234

    def name_line(self, r, part, corners_xy, bends_xy):
        corners, bends = [], []
        for k, (x, y) in enumerate(corners_xy):
            corners.append(self.point(r, part, k, x, y))
            if k < len(bends_xy):
                b = bends_xy[k]
                bends.append(None if b is None else self.point(r, part + " bend", k, *b))
        return corners, bends

    def point(self, r, role, k, x, y):
        # Corners on the lines that provisional boundaries follow are named in full width,
        # since half-width vertex names of the boundary file are looked up in full width.
        if role in ("front", "back") and k in MARKED_LINES:
            name = "Ｋ" + full_width(str(self.next_marked))
            self.next_marked += 1
        elif (r, role, k) == DIGIT_NAMED_POINT:
            name = "1001"
        elif (r, role, k) == UNLISTED_POINT:
            name = "P999"
        else:
            name = f"P{self.next_point}"
            self.next_point += 1
        p = Point(name, round(x, 3), round(y, 3))
        self.points.append((p, r, role, k))
        return p

    @staticmethod
    def sheet_grids():
        def grid(prefix):
            return SheetGrid(-35150.0, -5200.0, 150.0, 200.0, 2, 2,
                             lambda i, j: f"{prefix}-{i + 1}{j + 1}")
        return [grid("09MH"), grid("KK85"), grid("DK80")]

    def map_numbers(self, ring):
        bounds = ring_bounds(ring)
        return [n for grid in self.grids for n in grid.numbers_touching(bounds)]

    # --- files ------------------------------------------------------------------------------

    def write(self, folder):
        with files.DistrictFiles(folder, BASE) as out:
            out.write("hed", files.hed_record(132999, "見本市", 9, "見本測量株式会社", "202304",
                                              "見本地区", "0.12", 2, "Ver2.0"))
            out.write_lines("map", [files.map_record(s) for s in self.sheets()])
            out.write_lines("tcp", self.control_point_lines())
            out.write_lines("pnt", self.point_lines())
            self.write_figures(out)
            out.write_lines("lin", self.boundary_lines())
        return self.counts

    def sheets(self):
        sheets = []
        series = [("1", "1", "見本市", ["202104", "202110"]),
                  ("2", "2", "東京都", ["198406", "198503"]),
                  ("3", "2", "見本土地改良区", ["197909", "198002"])]
        for grid, (source, old_new, body, months) in zip(self.grids, series):
            for i in range(grid.rows):
                for j in range(grid.cols):
                    extra = ["202204", "202210"] if (source, i, j) == ("1", 1, 1) else []
                    sheets.append(Sheet(grid.number(i, j), *grid.frame(i, j), source=source,
                                        old_new=old_new, body=body, year_months=months + extra))
        every_year = [f"{1990 + 4 * n}{m}" for n in range(8) for m in ("04", "10")]
        sheets += [
            Sheet("KS95-1", -34850.0, -5400.0, -34700.0, -5200.0, "4", "2", "見本市",
                  year_months=["199507", "199603"]),
            Sheet("MK12-1", -34850.0, -5200.0, -34700.0, -5000.0, "5", "1", "見本興業株式会社",
                  year_months=["201211", "201303"]),
            Sheet("ET00-1", -34850.0, -5000.0, -34700.0, -4800.0, "6", "2", "見本市水道局",
                  year_months=every_year),
            Sheet("UN-1", -34850.0, -4800.0, -34700.0, -4600.0, "", "", ""),
        ]
        self.counts["map sheets"] = len(sheets)
        return sheets

    def control_point_lines(self):
        t2 = self.find_point(*T2_POINT)
        lines = []
        for name, x, y, *rest in CONTROL_POINTS:
            if name == "T2":
                x, y = t2.x, t2.y
            lines.append(files.tcp_record(name, x, y, *rest))
        self.counts["control points"] = len(lines)
        return lines

    def find_point(self, r, role, k):
        return next(p for p, pr, prole, pk in self.points if (pr, prole, pk) == (r, role, k))

    def point_lines(self):
        lines = []
        for p, r, role, k in self.points:
            if p.name == "P999":
                continue
            bend = role.endswith("bend")
            kind = "3" if bend else ("" if (r, role, k) == (1, "back", 4) else "1")
            on_edge = p.name.startswith("Ｋ")
            marker, material = ("3", "4") if on_edge else (("1", "2") if bend else ("2", "3"))
            shared = "T2" if (r, role, k) == T2_POINT else ""
            surveyed = DATES[1][0] if k < 5 else DATES[2][0]
            lines.append(files.pnt_record(p.name, p.x, p.y, f"{14.0 + 2.35 * r + 0.27 * k:.2f}",
                                          kind, marker, material, surveyed, "2", "2", shared))
        if self.anomalies:
            first = self.points[0][0]
            lines.append(files.pnt_record("P1", first.x + 0.021, first.y - 0.017, "", "1", "0",
                                          "0", "", "2", "2", ""))
            self.counts["duplicate point records"] += 1
        self.counts["points"] = len(lines)
        return lines

    def write_figures(self, out):
        for r, row in enumerate(self.rows):
            c = 0
            while c < row.cells:
                if (r, c) == UNDETERMINED[0][:2]:
                    c1 = UNDETERMINED[0][2]
                    self.write_undetermined(out, row, r, c, c1)
                    c = c1 + 1
                    continue
                self.write_parcel(out, row, r, c)
                c += 1
            if r == 1:
                self.write_road(out, row, self.rows[2])

    def vertices(self, ring, r):
        result = []
        for point, (part, index) in ring:
            if part == "side":
                kind = SIDE_KIND.get(index, ORDINARY_KIND[r])
            else:
                kind = SPECIAL_KIND.get((part, r, index), ORDINARY_KIND[r])
            result.append((point.name, kind))
        return result

    def emit(self, out, key, vertices, closing, parcel, numbers, missing=False):
        out.write_lines("pol", files.pol_lines(key, vertices, closing.name))
        self.counts["figures"] += 1
        self.counts["vertex records"] += len(vertices) + 1
        if missing:
            self.counts["figures without parcel"] += 1
            return
        out.write_lines("atr", files.atr_lines(parcel, numbers))
        self.counts["parcels"] += 1
        self.counts["map number lines"] += len(numbers)

    def write_parcel(self, out, row, r, c):
        lot, category, owner, extra = PARCELS[(r, c)]
        oaza, koaza, oaza_name, koaza_name = REGIONS[c]
        ring, closing = cell_ring(row, c, c)
        surveyed, mapped = DATES[oaza]
        parcel = Parcel(oaza, koaza, oaza_name, koaza_name, lot, precision=PRECISION.get(category, "3"),
                        surveyed=surveyed, mapped=mapped, category=category,
                        area=rounded_area(ring_area(ring), category), owner=OWNERS[owner],
                        ownership=OWNERSHIP.get(owner, "6"))
        for field, value in extra.items():
            if field != "missing":
                setattr(parcel, field, value)
        self.emit(out, parcel.key, self.vertices(ring, r), closing, parcel, self.map_numbers(ring),
                  missing=extra.get("missing", False))
        if (r, c) in CO_OWNERS:
            group = [(OWNERS[o], n, d) for o, n, d in CO_OWNERS[(r, c)]]
            out.write_lines("cos", files.cos_lines(parcel.key, group))
            self.counts["co-owner groups"] += 1
            self.counts["co-owners"] += len(group)

    def write_undetermined(self, out, row, r, c0, c1):
        _, lot, members = UNDETERMINED
        oaza, koaza, oaza_name, koaza_name = REGIONS[c0]
        surveyed, mapped = DATES[oaza]
        ring, closing = cell_ring(row, c0, c1)
        parcel = Parcel(oaza, koaza, oaza_name, koaza_name, lot, precision="3", state="3",
                        surveyed=surveyed, mapped=mapped, category="1", area="")
        self.emit(out, parcel.key, self.vertices(ring, r), closing, parcel, self.map_numbers(ring))
        constituents = []
        for c, (member_lot, category, owner, area) in zip(range(c0, c1 + 1), members):
            if area is None:
                area = rounded_area(ring_area(cell_ring(row, c, c)[0]), category)
            constituents.append(Constituent(oaza, koaza, oaza_name, koaza_name, member_lot,
                                            surveyed=surveyed, category=category, area=area,
                                            owner=OWNERS[owner]))
        out.write_lines("und", files.und_lines(oaza, koaza, lot, constituents))
        self.counts["undetermined parcels"] += 1
        self.counts["constituents"] += len(constituents)

    def write_road(self, out, south, north):
        oaza, koaza, oaza_name, koaza_name = ROAD_REGION
        ring, closing = strip_ring(south, north)
        kinds = {"west": "4", "east": None}
        vertices = [(p.name, kinds.get(edge[0], "1")) for p, edge in ring]
        parcel = Parcel(oaza, koaza, oaza_name, koaza_name, "道1", precision="2", state="6",
                        surveyed=DATES[1][0], mapped=DATES[1][1], category="81",
                        area=rounded_area(ring_area(ring), "81"), owner=OWNERS["city"],
                        ownership="2")
        self.emit(out, parcel.key, vertices, closing, parcel, self.map_numbers(ring))

    def boundary_lines(self):
        def line(k, rows, parts=("front", "back")):
            return [getattr(self.rows[r], part)[k].name for r in rows for part in parts]

        west = line(0, range(4))
        west[0] = "K1"    # written half-width; the point is registered as Ｋ１
        koaza = [self.rows[3].back[3].name, self.rows[3].front[3].name, self.rows[2].back[3].name]
        lines = (files.lin_lines(3, west, quoted=True) + files.lin_lines(2, line(5, range(4)))
                 + files.lin_lines(1, koaza, quoted=True))
        if self.anomalies:
            lines += files.lin_lines(1, [self.rows[0].back[5].name, "P998"])
        self.counts["boundaries"] = sum(1 for ln in lines if "," in ln)
        self.counts["boundary vertices"] = sum(1 for ln in lines if "," not in ln)
        return lines


def write_sample(folder, anomalies):
    return SampleDistrict(anomalies).write(folder)
