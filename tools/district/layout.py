"""Geometry of a district laid out in rows of parcels.

A row is a strip of cells side by side along the easting. Its front line (south) and back
line (north) each hold one corner point per side line, so neighbouring cells share their side
edges and the points on them; a cell may have one extra bend point on its front or back edge.
Rows are separated by roads, so rows share no points. A figure covers one cell or several
neighbouring cells of a row (a parcel of undetermined boundary), or the road between two rows.
"""

from .files import thousandths


class Point:
    __slots__ = ("name", "x", "y")

    def __init__(self, name, x, y):
        self.name = name
        self.x = x  # northing
        self.y = y  # easting


class Row:
    def __init__(self, front, back, front_bends, back_bends):
        self.front = front              # corner points on the front line, one per side line
        self.back = back                # likewise on the back line
        self.front_bends = front_bends  # per cell: a bend point of the front edge or None
        self.back_bends = back_bends

    @property
    def cells(self):
        return len(self.front) - 1

    def points(self):
        """Every point of the row in the order it lists them: front line, then back line."""
        for corners, bends in ((self.front, self.front_bends), (self.back, self.back_bends)):
            for c, corner in enumerate(corners):
                yield corner
                if c < len(bends) and bends[c] is not None:
                    yield bends[c]


def cell_ring(row, c0, c1):
    """The ring of the cells c0..c1 of a row, counter-clockwise from the south-west corner.

    Returns ([(point, edge)], closing point); edge names the edge that leaves the vertex:
    ("front", cell), ("back", cell) or ("side", side line index).
    """
    ring = []
    for c in range(c0, c1 + 1):
        ring.append((row.front[c], ("front", c)))
        if row.front_bends[c] is not None:
            ring.append((row.front_bends[c], ("front", c)))
    ring.append((row.front[c1 + 1], ("side", c1 + 1)))
    for c in range(c1, c0 - 1, -1):
        ring.append((row.back[c + 1], ("back", c)))
        if row.back_bends[c] is not None:
            ring.append((row.back_bends[c], ("back", c)))
    ring.append((row.back[c0], ("side", c0)))
    return ring, row.front[c0]


def strip_ring(south, north):
    """The ring of the road between two rows: east along the south row's back line, then west
    along the north row's front line. Edges are ("south", cell), ("east",), ("north", cell),
    ("west",)."""
    ring = []
    for c in range(south.cells):
        ring.append((south.back[c], ("south", c)))
        if south.back_bends[c] is not None:
            ring.append((south.back_bends[c], ("south", c)))
    ring.append((south.back[south.cells], ("east",)))
    for c in range(north.cells - 1, -1, -1):
        ring.append((north.front[c + 1], ("north", c)))
        if north.front_bends[c] is not None:
            ring.append((north.front_bends[c], ("north", c)))
    ring.append((north.front[0], ("west",)))
    return ring, south.back[0]


def ring_area(ring):
    """Area of a ring of (point, edge) pairs in square metres (shoelace formula)."""
    total = 0.0
    n = len(ring)
    for i in range(n):
        a = ring[i][0]
        b = ring[(i + 1) % n][0]
        total += a.y * b.x - b.y * a.x
    return abs(total) / 2.0


def ring_twice_area(ring):
    """Twice the area of a ring of (point, edge) pairs in square millimetres, exact: the
    shoelace sum over the coordinates as written, in integer thousandths of a metre."""
    total = 0
    n = len(ring)
    for i in range(n):
        a = ring[i][0]
        b = ring[(i + 1) % n][0]
        total += thousandths(a.y) * thousandths(b.x) - thousandths(b.y) * thousandths(a.x)
    return abs(total)


def ring_bounds(ring):
    xs = [p.x for p, _ in ring]
    ys = [p.y for p, _ in ring]
    return min(xs), max(xs), min(ys), max(ys)


class SheetGrid:
    """Map sheets on a regular grid of frames; numbers them and finds those a box touches."""

    def __init__(self, x0, y0, dx, dy, rows, cols, number):
        self.x0, self.y0, self.dx, self.dy = x0, y0, dx, dy
        self.rows, self.cols = rows, cols
        self.number = number  # (row, col) -> map number

    def frame(self, i, j):
        x0 = self.x0 + i * self.dx
        y0 = self.y0 + j * self.dy
        return x0, y0, x0 + self.dx, y0 + self.dy

    def numbers_touching(self, bounds):
        xmin, xmax, ymin, ymax = bounds
        i0 = max(0, int((xmin - self.x0) // self.dx))
        i1 = min(self.rows - 1, int((xmax - self.x0) // self.dx))
        j0 = max(0, int((ymin - self.y0) // self.dy))
        j1 = min(self.cols - 1, int((ymax - self.y0) // self.dy))
        return [self.number(i, j) for i in range(i0, i1 + 1) for j in range(j0, j1 + 1)]
