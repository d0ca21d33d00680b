/*
 * Checks a conversion run's names and files before it starts. Each check that fails throws a
 * RunError whose text names the file: a name the system refuses, a workspace name that is a
 * folder, an output that is one of the input files, or a header file that is missing, is a folder
 * or cannot be read. WarnUnreadable does not throw; it adds a warning to the progress for an input
 * that does not open. The header file is tested by opening it with a RecordReader.
 */
#include "app/run_inputs.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "platform/file_system.h"
#include "toolkit/cp932.h"
#include "toolkit/file_names.h"
#include "toolkit/io_error.h"
#include "toolkit/record_reader.h"
#include "toolkit/run_error.h"

namespace velmaran::app {

using toolkit::UserText;

namespace {

// True when the name ends in ".hed", in any letter case.
bool NamesAHeaderFile(std::string_view name) {
  const std::string_view extension = name.substr(toolkit::RemoveExtension(name).size());
  constexpr std::string_view kHed = ".hed";
  // ".hed", ".HED" and ".hEd" all match; a name with no extension gives an empty extension and
  // fails the size test.
  return extension.size() == kHed.size() &&
         std::equal(extension.begin(), extension.end(), kHed.begin(), [](char c, char lower) {
           return c == lower || (c >= 'A' && c <= 'Z' && c - 'A' + 'a' == lower);
         });
}

}  // namespace

void CheckFileName(const std::string& cp932Name) {
  platform::SystemError error;
  if (!platform::CheckFileName(toolkit::NativePath(cp932Name), error))
    throw toolkit::RunError(toolkit::IoErrorMessage(cp932Name, error));
}

void RefuseFolderAsWorkspace(const std::string& workspaceName) {
  // The message suggests a name inside the folder built from JoinFileName and FilePart, so for a
  // folder named work it proposes work within work.
  if (platform::KindOfPath(toolkit::NativePath(workspaceName)) == platform::PathKind::Folder) {
    throw toolkit::RunError(
        UserText::FromName(workspaceName) +
        UserText::FromUtf8(": フォルダです。ワークファイルはフォルダの中の名前で指定してください（例: ") +
        UserText::FromName(toolkit::JoinFileName(workspaceName, toolkit::FilePart(workspaceName))) +
        UserText::FromUtf8("）"));
  }
}

void RefuseInputAsOutput(const DataSetFiles& files, const std::string& headerPath,
                         std::initializer_list<std::string> outputNames) {
  // The header path as given is checked as well as the .hed that was found.
  std::vector<std::string> inputs = {headerPath};
  for (std::string_view extension :
       {".hed", ".tcp", ".pnt", ".atr", ".pol", ".cos", ".und", ".lin", ".map"}) {
    if (!files.Path(extension).empty()) inputs.push_back(files.Path(extension));
  }
  for (const std::string& output : outputNames) {
    for (const std::string& input : inputs) {
      // Each output is compared with each input through platform::SameFile, not by the text of the
      // names; the first match stops the run.
      if (platform::SameFile(toolkit::NativePath(output), toolkit::NativePath(input))) {
        throw toolkit::RunError(
            UserText::FromName(output) + UserText::FromUtf8(": 入力ファイル ") + UserText::FromName(input) +
            UserText::FromUtf8(" と同じファイルです。入力を上書きしないよう、別の名前を指定してください"));
      }
    }
  }
}

void RequireHeaderFile(const std::string& found, const std::string& headerName, const run::RunNames& names) {
  // The name as given when it names a header file, else the one looked for.
  const auto notFound = [&] {
    // For a header name "MIHON", which does not end in ".hed", the message names inputBase plus
    // ".hed" instead.
    const std::string named = NamesAHeaderFile(headerName) ? headerName : names.inputBase + ".hed";
    return toolkit::RunError(UserText::FromName(named) +
                             UserText::FromUtf8(": 地区別情報ファイルが見つかりません"));
  };
  if (found.empty()) throw notFound();
  // Tested before the file is opened, so a folder gets its own message rather than an open error.
  if (platform::KindOfPath(toolkit::NativePath(found)) == platform::PathKind::Folder) {
    throw toolkit::RunError(UserText::FromName(found) +
                            UserText::FromUtf8(": 地区別情報ファイルではなくフォルダです"));
  }
  toolkit::RecordReader probe;
  platform::SystemError error;
  // The header opens, so it can be read and nothing more is checked.
  if (probe.Open(found, error)) return;
  // A folder that could not be listed leaves the name as asked: it may not be there either.
  if (error.kind == platform::ErrorKind::NotFound || error.kind == platform::ErrorKind::NotAFolder) {
    throw notFound();
  }
  // Any other failure to open gives its reason in parentheses.
  throw toolkit::RunError(UserText::FromName(found) +
                          UserText::FromUtf8(": 地区別情報ファイルを読めません（") +
                          toolkit::IoReason(error) + UserText::FromUtf8("）"));
}

void WarnUnreadable(run::Progress& progress, const std::string& path) {
  // The file is opened again so that the warning carries the current reason.
  toolkit::RecordReader probe;
  platform::SystemError error;
  if (probe.Open(path, error)) return;  // readable again: it changed meanwhile
  progress.AddWarning(UserText::FromName(path) + UserText::FromUtf8(": 読めないため変換しません（") +
                      toolkit::IoReason(error) + UserText::FromUtf8("）"));
}

}  // namespace velmaran::app
