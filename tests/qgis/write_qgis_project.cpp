// velmaran-qgis-project: writes the QGIS project beside the workspace of a
// finished conversion, for the QGIS tests.
//   velmaran-qgis-project WORKSPACE.wor [--settings FILE.Ini]
//   velmaran-qgis-project --crs-table
// The second form lists the coordinate systems of every zone and datum, one
// a line: EPSG code, description, proj4 and WKT separated by tabs.
#include <iostream>
#include <string>

#include "app/settings.h"
#include "qgis/plane_zone_crs.h"
#include "qgis/qgis_project.h"
#include "toolkit/cp932.h"
#include "toolkit/file_names.h"
#include "toolkit/io_error.h"
#include "toolkit/run_error.h"
#include "written_run.h"

namespace {

void PrintCrsTable() {
  for (int32_t datum : {1, 2}) {
    for (int32_t zone = 1; zone <= 19; ++zone) {
      const auto crs = velmaran::PlaneZoneCrs({zone, datum});
      std::cout << crs->epsg << '\t' << crs->description << '\t' << crs->proj4 << '\t' << crs->wkt << '\n';
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  using namespace velmaran;
  try {
    const std::string first = argc > 1 ? argv[1] : "";
    if (first == "--crs-table") {
      PrintCrsTable();
      return 0;
    }
    if (argc != 2 && !(argc == 4 && std::string(argv[2]) == "--settings")) {
      std::cerr << "usage: velmaran-qgis-project WORKSPACE.wor [--settings FILE.Ini] | --crs-table\n";
      return 2;
    }
    const std::string workspace = Cp932FileName(first);
    MapStyles styles;
    if (argc == 4) styles = LoadSettings(Cp932FileName(argv[3])).Styles;
    const std::string project = ReplaceExtension(workspace, ".qgs");
    WriteQgisProject(project, testing::ReadWrittenRun(workspace, styles));
    std::cout << Cp932ToUtf8Lossy(project) << '\n';
    return 0;
  } catch (const RunError& error) {
    std::cerr << "velmaran-qgis-project: " << Cp932ToUtf8Lossy(error.what()) << '\n';
    return 1;
  }
}
