#!/usr/bin/python3
"""QGIS itself opens the project written beside a workspace.

Converts the sample district and generated districts of both datums and of a local system,
opens the projects the conversions wrote beside their workspaces with QgsProject and checks every
layer: valid, as many features as its MID file has rows, the zone's EPSG system, each feature
drawn with the MIF file's own Symbol or Pen colour, the two labelled layers labelled. The map
of the sample district is rendered and compared with the reviewed picture
tests/golden/qgis/sample.png.

Run by CTest with Debian's /usr/bin/python3 (the one that has the qgis module) and
QT_QPA_PLATFORM=offscreen; it finds the programs through VELMARAN_CONVERT,
VELMARAN_CRS_TABLE and VELMARAN_SOURCE_DIR. Exits with 77 (CTest: skipped), saying why,
when the qgis module cannot be imported, unless VELMARAN_REQUIRE_QGIS=1 makes that a failure.

  VELMARAN_UPDATE_GOLDEN=1    writes the rendering as the new reference picture
  qgis_opens_project.py --time-load PROJECT.qgs    prints how long QGIS takes to load it
"""

import os
import pathlib
import re
import subprocess
import sys
import tempfile
import time
import unittest

SKIP = 77

try:
    from qgis.core import (QgsApplication, QgsCoordinateReferenceSystem, QgsExpressionContextUtils,
                           QgsMapRendererSequentialJob, QgsMapSettings, QgsProject,
                           QgsRenderContext, QgsLayerTreeLayer)
    from qgis.PyQt.QtCore import QSize, Qt
    from qgis.PyQt.QtGui import QColor, QImage
except ImportError as error:
    reason = f"python3-qgis cannot be imported ({error}); install the Debian packages python3-qgis " \
             "and qgis-providers"
    if os.environ.get("VELMARAN_REQUIRE_QGIS") == "1":
        print(f"FAILED: {reason}")
        sys.exit(1)
    print(f"SKIPPED: {reason}")
    sys.exit(SKIP)

SOURCE_DIR = pathlib.Path(os.environ.get("VELMARAN_SOURCE_DIR", pathlib.Path(__file__).parents[2]))
GOLDEN = SOURCE_DIR / "tests/golden/qgis/sample.png"
RENDER_SIZE = QSize(960, 540)
# A pixel differs when a channel differs by more than this (anti-aliasing moves edges by a
# shade); the picture differs when more than this share of its pixels do.
PIXEL_TOLERANCE = 48
DIFFERING_SHARE = 0.002

APP = None


def start_qgis():
    global APP
    if APP is None:
        APP = QgsApplication([], True)
        APP.initQgis()


def program(variable):
    path = os.environ.get(variable)
    if not path:
        raise RuntimeError(f"{variable} is not set (CTest sets it)")
    return path


def convert(header, workspace, settings=None):
    """Converts the district; the conversion writes its project beside the workspace."""
    workspace.parent.mkdir(parents=True, exist_ok=True)
    options = ["--settings", str(settings)] if settings else []
    subprocess.run([program("VELMARAN_CONVERT"), *options, str(header), str(workspace)], check=True,
                   capture_output=True)
    return workspace.with_suffix(".qgs")


def make_district(folder, name, zone, datum, parcels=300):
    subprocess.run([sys.executable, str(SOURCE_DIR / "tools/make-district"), "--parcels",
                    str(parcels), "--name", name, "--zone", str(zone), "--datum", str(datum),
                    str(folder)], check=True, capture_output=True)
    return folder / f"{name}.hed"


def open_project(path):
    project = QgsProject.instance()
    project.clear()
    if not project.read(str(path)):
        raise AssertionError(f"QGIS cannot read {path}: {project.error()}")
    return project


def mid_rows(mif_path):
    data = mif_path.with_suffix(".mid").read_bytes()
    return data.count(b"\r\n") + (1 if data and not data.endswith(b"\r\n") else 0)


def mif_path_of(project_path, layer):
    return project_path.parent / layer.source().split("|")[0]


def workspace_lists(workspace):
    """The tables of the Import lines and of the Map From list, in order."""
    lines = workspace.read_bytes().decode("cp932").split("\r\n")
    imported = [pathlib.PurePosixPath(re.match(r'Import "([^"]*)"', line).group(1)).stem
                for line in lines if line.startswith("Import ")]
    shown = next(line for line in lines if line.startswith("Map From "))[len("Map From "):]
    return imported, [name for name in shown.split(",") if name]


# --- the MIF files' own drawing of each object ------------------------------------------------

OBJECT = re.compile(r"^(Point|Line|Pline|Region|none)\b")
CLAUSE = re.compile(r"\b(Symbol|Pen|Brush) \(([^)]*)\)")


def mif_styles(mif_path):
    """Per object of the MIF file: its clauses by name, each as a list of its values."""
    text = mif_path.read_bytes().decode("cp932")
    body = text.split("\r\nData\r\n", 1)[1]
    objects = []
    for line in body.split("\r\n"):
        if OBJECT.match(line):
            objects.append({})
        for name, values in CLAUSE.findall(line):
            objects[-1][name] = [value.strip().strip('"') for value in values.split(",")]
    return objects


def mapinfo_colour(value):
    rgb = int(value) & 0xFFFFFF
    return QColor(rgb >> 16, (rgb >> 8) & 0xFF, rgb & 0xFF)


def drawn_colours(symbol):
    """The colours the symbol's layers draw with: the fill where it is opaque, else the
    outline."""
    colours = set()
    for index in range(symbol.symbolLayerCount()):
        layer = symbol.symbolLayer(index)
        fill = layer.color()
        if fill.alpha() > 0:
            colours.add(fill.name())
        elif hasattr(layer, "strokeColor"):
            colours.add(layer.strokeColor().name())
    return colours


def symbols_by_feature(layer):
    context = QgsRenderContext()
    context.expressionContext().appendScopes(QgsExpressionContextUtils.globalProjectLayerScopes(layer))
    renderer = layer.renderer().clone()
    renderer.startRender(context, layer.fields())
    try:
        for feature in layer.getFeatures():
            context.expressionContext().setFeature(feature)
            symbol = renderer.symbolForFeature(feature, context)
            yield feature, symbol.clone() if symbol else None
    finally:
        renderer.stopRender(context)


# --- rendering -------------------------------------------------------------------------------

def render_map(project):
    layers = [node.layer() for node in project.layerTreeRoot().children()
              if isinstance(node, QgsLayerTreeLayer)]
    settings = QgsMapSettings()
    settings.setLayers(layers)
    settings.setDestinationCrs(project.crs())
    settings.setOutputSize(RENDER_SIZE)
    settings.setOutputDpi(96)
    settings.setBackgroundColor(QColor(255, 255, 255))
    settings.setExtent(project.viewSettings().defaultViewExtent())
    settings.setFlag(QgsMapSettings.Antialiasing, True)
    job = QgsMapRendererSequentialJob(settings)
    job.start()
    job.waitForFinished()
    return job.renderedImage().convertToFormat(QImage.Format_RGB32)


def differing_pixels(actual, expected):
    """The number of pixels that differ beyond the tolerance, and a picture of them."""
    width, height = actual.width(), actual.height()
    a = bytes(actual.constBits().asarray(actual.sizeInBytes()))
    b = bytes(expected.constBits().asarray(expected.sizeInBytes()))
    marks = QImage(width, height, QImage.Format_RGB32)
    marks.fill(QColor(255, 255, 255))
    count = 0
    for offset in range(0, len(a), 4):
        if a[offset:offset + 4] == b[offset:offset + 4]:
            continue
        if max(abs(a[offset + i] - b[offset + i]) for i in range(3)) > PIXEL_TOLERANCE:
            count += 1
            pixel = offset // 4
            marks.setPixelColor(pixel % width, pixel // width, QColor(255, 0, 0))
    return count, marks


# --- the tests -------------------------------------------------------------------------------

class ProjectChecks:
    """Checks shared by every district's project."""

    def assert_layers_valid_and_counted(self, project, project_path):
        layers = list(project.mapLayers().values())
        self.assertTrue(layers)
        invalid = [layer.name() for layer in layers if not layer.isValid()]
        self.assertEqual(invalid, [])
        for layer in layers:
            mif = mif_path_of(project_path, layer)
            self.assertEqual(layer.featureCount(), mid_rows(mif), layer.name())

    def assert_crs(self, project, epsg):
        expected = f"EPSG:{epsg}" if epsg else ""
        self.assertEqual(project.crs().authid(), expected)
        self.assertEqual(project.crs().isValid(), bool(epsg))
        for layer in project.mapLayers().values():
            if layer.isSpatial():
                self.assertEqual(layer.crs().authid(), expected, layer.name())


class SampleDistrictProject(unittest.TestCase, ProjectChecks):
    @classmethod
    def setUpClass(cls):
        start_qgis()
        cls.folder = tempfile.TemporaryDirectory(prefix="velmaran-qgis-")
        cls.workspace = pathlib.Path(cls.folder.name) / "sample.wor"
        cls.path = convert(SOURCE_DIR / "examples/sample/MIHON.hed", cls.workspace)
        cls.project = open_project(cls.path)

    @classmethod
    def tearDownClass(cls):
        QgsProject.instance().clear()
        cls.folder.cleanup()

    def layer(self, name):
        return self.project.mapLayersByName(name)[0]

    def test_every_layer_is_valid_with_the_features_of_its_table(self):
        self.assert_layers_valid_and_counted(self.project, self.path)
        self.assertEqual(len(self.project.mapLayers()), 12)

    def test_layers_follow_the_workspace(self):
        imported, shown = workspace_lists(self.workspace)
        root = self.project.layerTreeRoot()
        in_map = [node.name() for node in root.children() if isinstance(node, QgsLayerTreeLayer)]
        self.assertEqual(in_map, shown)
        tables = [node.name() for node in root.findGroup("属性テーブル").findLayers()]
        self.assertEqual(tables, [name for name in imported if name not in shown])
        for name in tables:
            self.assertFalse(self.layer(name).isSpatial(), name)

    def test_japanese_names_and_values_are_decoded(self):
        mid = (self.path.parent / "MIHONTcp.mid").read_bytes().decode("cp932")
        first_name = mid.split("\r\n")[0].split(",")[0].strip('"')
        feature = next(self.layer("MIHONTcp").getFeatures())
        self.assertEqual(feature["図根点名称"], first_name)
        self.assertIn("地番", self.layer("MIHONPol").fields().names())

    def test_the_zone_s_epsg_system(self):
        self.assert_crs(self.project, 2451)

    def test_the_view_is_the_district(self):
        extent = self.project.viewSettings().defaultViewExtent()
        self.assertEqual((extent.xMinimum(), extent.yMinimum(), extent.xMaximum(), extent.yMaximum()),
                         (-5400, -35150, -4600, -34700))

    def test_control_points_and_parcels_are_labelled(self):
        # Parcel numbers only from 1:10,000 on, where they can be read.
        for name, field, colour, farthest in (("MIHONTcp", "図根点名称", "#ff0000", 0),
                                              ("MIHONPol", "地番", "#0000ff", 10000)):
            layer = self.layer(name)
            self.assertTrue(layer.labelsEnabled(), name)
            settings = layer.labeling().settings()
            self.assertEqual(settings.fieldName, field)
            self.assertEqual(settings.format().color().name(), colour)
            self.assertEqual(settings.scaleVisibility, farthest > 0)
            if farthest:
                self.assertEqual((settings.minimumScale, settings.maximumScale), (farthest, 0))
        for name in ("MIHONPnt", "MIHONPLin", "MIHONLin", "MIHONMap"):
            self.assertFalse(self.layer(name).labelsEnabled(), name)

    def test_the_findings_lie_on_top_labelled_with_their_numbers(self):
        root = self.project.layerTreeRoot()
        self.assertEqual(root.children()[0].name(), "MIHONCheck")
        layer = self.layer("MIHONCheck")
        self.assertTrue(layer.labelsEnabled())
        self.assertEqual(layer.labeling().settings().fieldName, "番号")
        self.assertEqual(layer.fields().names(),
                         ["番号", "項目コード", "項目", "重要度", "ファイル", "行", "大字コード", "小字コード",
                          "地番", "筆界点名称", "内容"])
        # By severity, as the legend shows it.
        self.assertEqual(layer.renderer().classAttribute(), '"重要度"')
        self.assertEqual([category.value() for category in layer.renderer().categories()],
                         ["エラー", "警告", "情報"])
        numbers = [feature["番号"] for feature in layer.getFeatures()]
        self.assertTrue(numbers)
        self.assertEqual(numbers, sorted(numbers))
        unplaced = 1  # the sample's first finding, a control point's kind, has no place
        self.assertNotIn(unplaced, numbers)

    def test_features_are_drawn_as_their_mif_clauses_say(self):
        for name in ("MIHONCheck", "MIHONTcp", "MIHONPnt", "MIHONPLin", "MIHONLin", "MIHONPol", "MIHONMap"):
            assert_drawn_as_mif_says(self, self.path, self.layer(name))

    def test_the_map_looks_like_the_reviewed_picture(self):
        image = render_map(self.project)
        if os.environ.get("VELMARAN_UPDATE_GOLDEN") == "1":
            GOLDEN.parent.mkdir(parents=True, exist_ok=True)
            image.save(str(GOLDEN), "png")
            self.skipTest(f"wrote {GOLDEN}; review it and commit it")
        expected = QImage(str(GOLDEN)).convertToFormat(QImage.Format_RGB32)
        self.assertFalse(expected.isNull(), f"no reference picture {GOLDEN}")
        self.assertEqual(image.size(), expected.size())
        count, marks = differing_pixels(image, expected)
        share = count / (image.width() * image.height())
        if share > DIFFERING_SHARE:
            kept = pathlib.Path(tempfile.mkdtemp(prefix="velmaran-qgis-render-"))
            image.save(str(kept / "actual.png"), "png")
            marks.save(str(kept / "differing.png"), "png")
            self.fail(f"{count} pixels ({share:.2%}) differ from {GOLDEN}; the rendering and the "
                      f"differing pixels are in {kept}")


def assert_drawn_as_mif_says(test, project_path, layer):
    """Every feature of the layer is drawn with its MIF object's Symbol or Pen colour (and
    size or width)."""
    name = layer.name()
    styles = mif_styles(mif_path_of(project_path, layer))
    drawn = list(symbols_by_feature(layer))
    test.assertEqual(len(drawn), len(styles), name)
    for (feature, symbol), style in zip(drawn, styles):
        where = f"{name} feature {feature.id()}: {style}"
        test.assertIsNotNone(symbol, where)
        if "Symbol" in style:
            number, colour, size = style["Symbol"][:3]
            test.assertIn(mapinfo_colour(colour).name(), drawn_colours(symbol), where)
            test.assertEqual(symbol.size(), float(size), where)
        elif "Brush" in style:
            width, pattern, colour = style["Pen"]
            outline = symbol.symbolLayer(symbol.symbolLayerCount() - 1)
            test.assertEqual(outline.strokeColor().name(), mapinfo_colour(colour).name(), where)
            test.assertEqual(outline.strokeWidth(), float(width), where)
            if style["Brush"][0] == "1":
                test.assertEqual(outline.brushStyle(), Qt.NoBrush, where)
        else:
            width, pattern, colour = style["Pen"]
            test.assertEqual(symbol.color().name(), mapinfo_colour(colour).name(), where)
            test.assertEqual(symbol.symbolLayer(0).width(), float(width), where)


class ControlPointKinds(unittest.TestCase):
    """Kind codes the converter reads otherwise than GDAL does: each point still gets the
    style the converter gave it."""

    # Kind field -> the style the converter takes: empty and malformed codes kind 1, codes
    # past the style table kind 0.
    KINDS = ("", "0", "1", "01", "x", "12", "15", "-1")
    # Distinct colours for kinds 0, 1 and 12 (red, blue, green).
    SETTINGS = "[初期化]\r\n不明シンボル色=16711680\r\n基本三角点シンボル色=255\r\n12シンボル色=65280\r\n"

    def test_each_point_has_the_style_of_its_kind(self):
        start_qgis()
        with tempfile.TemporaryDirectory(prefix="velmaran-qgis-") as name:
            folder = pathlib.Path(name)
            for extension in ("hed", "pnt"):
                (folder / f"D.{extension}").write_bytes(
                    (SOURCE_DIR / f"examples/sample/MIHON.{extension}").read_bytes())
            records = [f"K{i},-35000.{i},-5000.{i},1.0,{kind},0,0,0,202001,0"
                       for i, kind in enumerate(self.KINDS)]
            (folder / "D.tcp").write_bytes("\r\n".join(records).encode("cp932") + b"\r\n")
            settings = folder / "styles.Ini"
            settings.write_bytes(self.SETTINGS.encode("cp932"))
            path = convert(folder / "D.hed", folder / "out" / "w", settings)
            project = open_project(path)
            tcp = project.mapLayersByName("DTcp")[0]
            self.assertEqual(tcp.featureCount(), len(self.KINDS))
            assert_drawn_as_mif_says(self, path, tcp)
            # The colour of each symbol's last layer (a shadow lies beneath the shape).
            colours = [symbol.symbolLayer(symbol.symbolLayerCount() - 1).color().name()
                       for _, symbol in symbols_by_feature(tcp)]
            # Kinds 1, 0, 1, 1, 1, 12, 0, 0 as the converter chose them.
            self.assertEqual(colours, ["#0000ff", "#ff0000", "#0000ff", "#0000ff", "#0000ff",
                                       "#00ff00", "#ff0000", "#ff0000"])


class GeneratedDistrictProjects(unittest.TestCase, ProjectChecks):
    """A district of each datum, and one in a local system; one with a Japanese file name."""

    CASES = (
        ("JGD2000", 4, 2, 2446),
        ("旧座標", 9, 1, 30169),
        ("LOCAL", 0, 2, None),
    )

    @classmethod
    def setUpClass(cls):
        start_qgis()
        cls.folder = tempfile.TemporaryDirectory(prefix="velmaran-qgis-")

    @classmethod
    def tearDownClass(cls):
        QgsProject.instance().clear()
        cls.folder.cleanup()

    def test_each_opens_with_valid_layers_in_its_system(self):
        for name, zone, datum, epsg in self.CASES:
            with self.subTest(district=name):
                folder = pathlib.Path(self.folder.name) / f"z{zone}d{datum}"
                header = make_district(folder, name, zone, datum)
                path = convert(header, folder / "out" / name)
                project = open_project(path)
                self.assertEqual(len(project.mapLayers()), 12)
                self.assert_layers_valid_and_counted(project, path)
                self.assert_crs(project, epsg)


class CoordinateSystems(unittest.TestCase):
    """The text the project keeps of each zone's system is QGIS's system of that EPSG code."""

    def test_every_zone_of_both_datums(self):
        start_qgis()
        table = subprocess.run([program("VELMARAN_CRS_TABLE")], check=True,
                               capture_output=True, text=True).stdout.splitlines()
        self.assertEqual(len(table), 38)
        for line in table:
            epsg, description, proj4, wkt = line.split("\t")
            with self.subTest(epsg=epsg):
                reference = QgsCoordinateReferenceSystem(f"EPSG:{epsg}")
                ours = QgsCoordinateReferenceSystem.fromWkt(wkt)
                self.assertEqual(ours.authid(), f"EPSG:{epsg}")
                self.assertEqual(description, reference.description())
                self.assertEqual(ours.toProj(), reference.toProj())
                # PROJ adds a datum shift to WGS 84 where it knows only one (Tokyo zone XIX);
                # the projection itself must be the same.
                self.assertEqual(without_datum_shift(proj4), without_datum_shift(reference.toProj()))


def without_datum_shift(proj4):
    return re.sub(r" \+towgs84=\S*", "", proj4)


def time_load(path):
    start_qgis()
    started = time.monotonic()
    project = open_project(pathlib.Path(path))
    loaded = time.monotonic()
    counts = {layer.name(): layer.featureCount() for layer in project.mapLayers().values()}
    counted = time.monotonic()
    invalid = [layer.name() for layer in project.mapLayers().values() if not layer.isValid()]
    print(f"read: {loaded - started:.1f} s; feature counts: {counted - loaded:.1f} s; "
          f"invalid layers: {invalid or 'none'}")
    for name, count in counts.items():
        print(f"  {name}: {count}")
    return 1 if invalid else 0


if __name__ == "__main__":
    if len(sys.argv) == 3 and sys.argv[1] == "--time-load":
        sys.exit(time_load(sys.argv[2]))
    unittest.main(verbosity=2)
