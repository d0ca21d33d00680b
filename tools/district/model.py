"""Plain records shared by the generators."""

from dataclasses import dataclass, field


@dataclass(frozen=True)
class Owner:
    code: str
    kana: str
    name: str
    post_code: str
    address: str


NO_OWNER = Owner("", "", "", "", "")


@dataclass
class Parcel:
    """One parcel line of the attribute file (its map numbers are kept apart)."""
    oaza: int
    koaza: int
    oaza_name: str
    koaza_name: str
    lot: str
    precision: str = "2"
    mapping: str = "2"
    state: str = "1"
    surveyed: str = ""
    mapped: str = ""
    category: str = "3"
    area: str = ""
    owner: Owner = NO_OWNER
    co_owned: str = "0"
    land_use: str = "0"
    ownership: str = "6"

    @property
    def key(self):
        return (self.oaza, self.koaza, self.oaza_name, self.koaza_name, self.lot)


@dataclass
class Constituent:
    """One constituent parcel of a parcel of undetermined boundary."""
    oaza: int
    koaza: int
    oaza_name: str
    koaza_name: str
    lot: str
    state: str = "3"
    surveyed: str = ""
    category: str = "1"
    area: str = ""
    owner: Owner = NO_OWNER
    co_owned: str = "0"


@dataclass
class Sheet:
    """One map sheet frame; x is the northing, y the easting, 0 the lower/left edge."""
    number: str
    x0: float
    y0: float
    x1: float
    y1: float
    source: str = "1"
    old_new: str = "1"
    body: str = ""
    scale: int = 500
    year_months: list = field(default_factory=list)


def format_area(square_metres, category):
    """Registered areas: building land and small parcels to the hundredth, other land whole."""
    if category == "3" or square_metres < 10:
        return f"{square_metres:.2f}"
    return str(int(square_metres))
