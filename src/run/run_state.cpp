/*
 * Turns the header and workspace names into a run's names, refusing names that cannot become
 * tables. The Run methods keep two lists: mapLayers, the map window's order, which MapTableName,
 * MapTableList and MapLayerPosition read; and layersBeingWritten, which StartLayer and FinishLayer
 * keep in step.
 */
#include "run/run_state.h"

#include <algorithm>

#include "toolkit/file_names.h"
#include "toolkit/run_error.h"
#include "toolkit/script_names.h"

namespace velmaran::run {

using toolkit::UserText;

RunNames DeriveRunNames(std::string_view headerName, std::string_view workspaceName) {
  RunNames names;
  names.inputBase = toolkit::RemoveExtension(headerName);
  names.tablePrefix = toolkit::FilePart(names.inputBase);
  if (names.tablePrefix.empty()) {
    throw toolkit::RunError(UserText::FromName(headerName) +
                            UserText::FromUtf8(": 地区別情報ファイル名にファイル名の部分がありません"));
  }
  if (toolkit::FilePart(workspaceName).empty()) {
    throw toolkit::RunError(UserText::FromName(workspaceName) +
                            UserText::FromUtf8(": ワークファイル名にファイル名の部分がありません"));
  }
  names.workspaceName = toolkit::ReplaceExtension(workspaceName, ".wor");
  names.outputFolder = toolkit::FolderPart(workspaceName);
  if (const UserText problem = toolkit::TableNameProblem(names.tablePrefix); !problem.empty()) {
    throw toolkit::RunError(UserText::FromName(headerName) +
                            UserText::FromUtf8(": 地区別情報ファイルの名前 ") +
                            UserText::FromName(names.tablePrefix) + UserText::FromUtf8(" に") + problem +
                            UserText::FromUtf8("（テーブル名になる名前です）"));
  }
  return names;
}

// The table name is built from PrefixDigitName of the prefix, while StartLayer and FinishLayer use
// the bare prefix.
std::string Run::MapTableName(std::string_view layer) const {
  return toolkit::PrefixDigitName(names.tablePrefix) + std::string(layer);
}

void Run::AppendMapTable(std::string_view layer) { mapLayers.emplace_back(layer); }

// Inserting at the front moves every listed layer one place down, so the numbers MapLayerPosition
// gives change after it.
void Run::PutMapTableOnTop(std::string_view layer) { mapLayers.emplace(mapLayers.begin(), layer); }

std::string Run::MapTableList() const {
  std::string list;
  for (const std::string& layer : mapLayers) {
    if (!list.empty()) list.push_back(',');
    list += MapTableName(layer);
  }
  return list;
}

void Run::StartLayer(std::string_view layer) {
  layersBeingWritten.push_back(names.tablePrefix + std::string(layer));
}

void Run::FinishLayer(std::string_view layer) {
  const std::string name = names.tablePrefix + std::string(layer);
  // std::erase removes every equal entry, so one finish clears a layer started twice; finishing a
  // layer never started does nothing.
  std::erase(layersBeingWritten, name);
}

int Run::MapLayerPosition(std::string_view layer) const {
  const auto listed = std::find(mapLayers.begin(), mapLayers.end(), layer);
  // With mapLayers {"Tcp", "Pol"}, "Pol" is found at index 1 and yields 2.
  return listed == mapLayers.end() ? 0 : static_cast<int>(listed - mapLayers.begin()) + 1;
}

void Run::NoteEndInsideGroup(std::string_view cp932Path) {
  log.AddWarning(UserText::FromName(cp932Path) +
                 UserText::FromUtf8(" はグループの途中で終わっています（足りない行は読みません）"));
}

}  // namespace velmaran::run
