#include "app/run_outputs.h"

#include "app/conversion_steps.h"
#include "app/data_set_check.h"
#include "toolkit/file_names.h"
#include "toolkit/layer_files.h"

namespace velmaran {

std::vector<std::string> RunOutputFiles(const RunNames& names) {
  std::vector<std::string> files = {names.WorkspaceName, ReplaceExtension(names.WorkspaceName, ".qgs"),
                                    names.OutputFolder + ConversionReportName(names),
                                    names.OutputFolder + ConversionWorkbookName(names)};
  for (std::string_view layer : OutputLayers()) {
    for (const char* extension : {".mif", ".mid"})
      files.push_back(LayerFileName(names.OutputFolder, names.TablePrefix, layer, extension));
  }
  for (const char* extension : {".mif", ".mid"})
    files.push_back(LayerFileName(names.OutputFolder, names.TablePrefix, "Check", extension));
  return files;
}

std::string RunLockFile(const RunNames& names) {
  return LayerFileName(names.OutputFolder, names.TablePrefix, "", ".lock");
}

}  // namespace velmaran
