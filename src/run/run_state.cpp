#include "run/run_state.h"

#include <algorithm>

#include "toolkit/cp932.h"
#include "toolkit/file_names.h"
#include "toolkit/run_error.h"
#include "toolkit/script_names.h"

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
  if (const std::string problem = TableNameProblem(names.TablePrefix); !problem.empty()) {
    throw RunError(std::string(headerName) + Sjis(": 地区別情報ファイルの名前 ") + names.TablePrefix +
                   Sjis(" に") + problem + Sjis("（テーブル名になる名前です）"));
  }
  return names;
}

std::string Run::MapTableName(std::string_view layer) const {
  return PrefixDigitName(Names.TablePrefix) + std::string(layer);
}

void Run::AppendMapTable(std::string_view layer) { MapLayers.emplace_back(layer); }

void Run::PutMapTableOnTop(std::string_view layer) { MapLayers.emplace(MapLayers.begin(), layer); }

std::string Run::MapTableList() const {
  std::string list;
  for (const std::string& layer : MapLayers) {
    if (!list.empty()) list.push_back(',');
    list += MapTableName(layer);
  }
  return list;
}

void Run::StartLayer(std::string_view layer) {
  LayersBeingWritten.push_back(Names.TablePrefix + std::string(layer));
}

void Run::FinishLayer(std::string_view layer) {
  const std::string name = Names.TablePrefix + std::string(layer);
  std::erase(LayersBeingWritten, name);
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
