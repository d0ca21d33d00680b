#include "run/run_state.h"

#include <algorithm>

#include "toolkit/cp932.h"
#include "toolkit/file_names.h"
#include "toolkit/run_error.h"

namespace velmaran {

RunNames DeriveRunNames(std::string_view headerName, std::string_view workspaceName) {
  RunNames names;
  names.InputBase = RemoveExtension(headerName);
  names.TablePrefix = FilePart(names.InputBase);
  if (names.TablePrefix.empty()) {
    throw RunError(std::string(headerName) + ": " +
                   Sjis("地区別情報ファイル名にファイル名の部分がありません"));
  }
  if (FilePart(workspaceName).empty()) {
    throw RunError(std::string(workspaceName) + ": " +
                   Sjis("ワークファイル名にファイル名の部分がありません"));
  }
  names.WorkspaceName = ReplaceExtension(workspaceName, ".wor");
  names.OutputFolder = FolderPart(workspaceName);
  return names;
}

std::string Run::MapTableName(std::string_view layer) const {
  return PrefixDigitName(Names.TablePrefix) + std::string(layer);
}

void Run::AppendMapTable(std::string_view layer) {
  if (!MapTableList.empty()) MapTableList.push_back(',');
  MapTableList += MapTableName(layer);
  MapLayers.emplace_back(layer);
}

int Run::MapLayerPosition(std::string_view layer) const {
  const auto listed = std::find(MapLayers.begin(), MapLayers.end(), layer);
  return listed == MapLayers.end() ? 0 : static_cast<int>(listed - MapLayers.begin()) + 1;
}

void Run::NoteEndInsideGroup(std::string_view cp932Path) {
  Log.AddWarning(std::string(cp932Path) +
                 Sjis(" はグループの途中で終わっています（足りない行は読みません）"));
}

}  // namespace velmaran
