/*
 * Lists every file a conversion run replaces and the lock it holds, all named from the run's
 * output folder and table prefix. The workspace and its .qgs come first, then the check's report
 * and workbook, then the layer pairs.
 */
#include "app/run_outputs.h"

#include "app/conversion_steps.h"
#include "app/data_set_check.h"
#include "toolkit/file_names.h"
#include "toolkit/layer_files.h"

namespace velmaran::app {

std::vector<std::string> RunOutputFiles(const run::RunNames& names) {
  std::vector<std::string> files = {
      names.workspaceName, toolkit::ReplaceExtension(names.workspaceName, ".qgs"),
      names.outputFolder + ConversionReportName(names), names.outputFolder + ConversionWorkbookName(names)};
  for (std::string_view layer : OutputLayers()) {
    for (const char* extension : {".mif", ".mid"})
      files.push_back(toolkit::LayerFileName(names.outputFolder, names.tablePrefix, layer, extension));
  }
  // The Check layer's pair goes after every layer from OutputLayers, so it is always the last two
  // entries.
  for (const char* extension : {".mif", ".mid"})
    files.push_back(toolkit::LayerFileName(names.outputFolder, names.tablePrefix, "Check", extension));
  return files;
}

std::string RunLockFile(const run::RunNames& names) {
  return toolkit::LayerFileName(names.outputFolder, names.tablePrefix, "", ".lock");
}

}  // namespace velmaran::app
