"""Japanese names for the generated districts: places, people, bodies and companies."""

import unicodedata


def _half_width_kana_table():
    table = {}
    for code in range(0xFF66, 0xFFA0):
        half = chr(code)
        full = unicodedata.normalize("NFKC", half)
        if len(full) != 1:
            continue
        table.setdefault(full, half)
        for mark, half_mark in (("\u3099", "\uff9e"), ("\u309a", "\uff9f")):
            composed = unicodedata.normalize("NFC", full + mark)
            if len(composed) == 1:
                table.setdefault(composed, half + half_mark)
    table["\u3000"] = " "
    return table


_HALF_KANA = _half_width_kana_table()


def half_kana(katakana):
    """Full-width katakana as the half-width katakana that owner readings are kept in."""
    return "".join(_HALF_KANA.get(ch, ch) for ch in katakana)


def full_width(text):
    """ASCII letters and digits as their full-width forms (Ｋ１ for K1)."""
    return "".join(chr(ord(ch) + 0xFEE0) if "!" <= ch <= "~" else ch for ch in text)


def kanji_number(n):
    """1..99 in kanji numerals, as in 一丁目 or 二十三番."""
    digits = "〇一二三四五六七八九"
    tens, ones = divmod(n, 10)
    text = ("" if tens == 0 else ("十" if tens == 1 else digits[tens] + "十"))
    return text + ("" if ones == 0 else digits[ones])


SURNAMES = [
    ("佐藤", "サトウ"), ("鈴木", "スズキ"), ("高橋", "タカハシ"), ("田中", "タナカ"),
    ("伊藤", "イトウ"), ("渡辺", "ワタナベ"), ("山本", "ヤマモト"), ("中村", "ナカムラ"),
    ("小林", "コバヤシ"), ("加藤", "カトウ"), ("吉田", "ヨシダ"), ("山田", "ヤマダ"),
    ("佐々木", "ササキ"), ("山口", "ヤマグチ"), ("松本", "マツモト"), ("井上", "イノウエ"),
    ("木村", "キムラ"), ("林", "ハヤシ"), ("斎藤", "サイトウ"), ("清水", "シミズ"),
    ("山崎", "ヤマザキ"), ("森", "モリ"), ("池田", "イケダ"), ("橋本", "ハシモト"),
    ("阿部", "アベ"), ("石川", "イシカワ"), ("前田", "マエダ"), ("藤田", "フジタ"),
    ("小川", "オガワ"), ("岡田", "オカダ"), ("後藤", "ゴトウ"), ("長谷川", "ハセガワ"),
    ("石井", "イシイ"), ("村上", "ムラカミ"), ("近藤", "コンドウ"), ("坂本", "サカモト"),
    ("遠藤", "エンドウ"), ("青木", "アオキ"), ("藤井", "フジイ"), ("西村", "ニシムラ"),
    ("福田", "フクダ"), ("太田", "オオタ"), ("三浦", "ミウラ"), ("藤原", "フジワラ"),
    ("岡本", "オカモト"), ("松田", "マツダ"), ("中川", "ナカガワ"), ("野口", "ノグチ"),
]

GIVEN_NAMES = [
    ("太郎", "タロウ"), ("次郎", "ジロウ"), ("一郎", "イチロウ"), ("健一", "ケンイチ"),
    ("誠", "マコト"), ("茂", "シゲル"), ("勝", "マサル"), ("清", "キヨシ"), ("博", "ヒロシ"),
    ("隆", "タカシ"), ("正雄", "マサオ"), ("和夫", "カズオ"), ("花子", "ハナコ"),
    ("幸子", "サチコ"), ("洋子", "ヨウコ"), ("恵子", "ケイコ"), ("和子", "カズコ"),
    ("京子", "キョウコ"), ("美代子", "ミヨコ"), ("節子", "セツコ"), ("由美", "ユミ"),
    ("直樹", "ナオキ"), ("大輔", "ダイスケ"), ("翔太", "ショウタ"), ("明", "アキラ"),
    ("修", "オサム"), ("実", "ミノル"), ("進", "ススム"), ("智子", "トモコ"), ("浩二", "コウジ"),
    ("美穂", "ミホ"), ("俊夫", "トシオ"),
]

# Bodies and companies: (name, reading, ownership form code)
BODIES = [
    ("見本市", "ミホンシ", "2"),
    ("東京都", "トウキョウト", "2"),
    ("財務省", "ザイムショウ", "1"),
    ("見本土地改良区", "ミホントチカイリョウク", "3"),
    ("見本興業株式会社", "カブシキガイシャミホンコウギョウ", "4"),
    ("有限会社見本農園", "ユウゲンガイシャミホンノウエン", "4"),
    ("宗教法人見本神社", "シュウキョウホウジンミホンジンジャ", "5"),
    ("見本電鉄株式会社", "ミホンデンテツカブシキガイシャ", "4"),
]

OAZA_HEADS = ["本", "東", "西", "南", "北", "上", "下", "中", "新", "大", "小", "高", "長",
              "古", "若", "青", "宮", "松", "桜", "栄"]
OAZA_TAILS = ["町", "原", "山", "川", "田", "野", "沢", "谷", "台", "岡", "島", "浜", "崎",
              "森", "林", "井", "宿", "塚", "久保", "沼"]

KOAZA_NAMES = [
    "宮前", "寺下", "向原", "堀之内", "大門", "稲荷", "辻", "池ノ上", "前田", "後田", "上ノ台",
    "下川原", "中島", "東谷", "西谷", "北原", "南原", "新田", "古屋敷", "長塚", "松ノ木",
    "竹ノ内", "梅ノ木", "桜木", "清水", "石原", "坂下", "坂上", "森下", "馬場",
]
