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


BUILDING_LAND, MINERAL_SPRING = "3", "5"     # 地目 宅地, 鉱泉地
TEN_SQUARE_METRES = 10_000_000                # in square millimetres


def registered_area(twice_area, category):
    """The 地積 as land registration writes it (不動産登記規則 第100条), from twice the figure's
    area in square millimetres: 宅地, 鉱泉地 and areas up to 10 m² inclusive cut to 0.01 m²,
    any other parcel cut to whole square metres. The same cut as the integrity check makes."""
    twice = abs(twice_area)
    if category in (BUILDING_LAND, MINERAL_SPRING) or twice <= 2 * TEN_SQUARE_METRES:
        hundredths = twice // (2 * 10_000)
        return f"{hundredths // 100}.{hundredths % 100:02d}"
    return str(twice // (2 * 1_000_000))


def rounded_area(square_metres, category):
    """The areas of older generators: building land and areas under 10 m² rounded to two
    decimals, other land cut to whole square metres. Many differ from the figure's area as
    registration cuts it, so a district made with them carries area mismatches on purpose."""
    if category == BUILDING_LAND or square_metres < 10:
        return f"{square_metres:.2f}"
    return str(int(square_metres))
