/*
 * Takes the arguments from the UTF-16 command line instead of argv and returns them as UTF-8,
 * leaving out element 0, the program's name.
 */
#include "platform/command_line.h"
#include "platform/windows/wide_names.h"
#include "platform/windows/windows_api.h"

namespace velmaran::platform {

std::vector<std::string> CommandLineArguments(int, char**) {
  std::vector<std::string> arguments;
  int count = 0;
  wchar_t** words = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  if (words == nullptr) return arguments;
  for (int i = 1; i < count; ++i) arguments.push_back(WideToUtf8(words[i]));
  ::LocalFree(words);
  return arguments;
}

}  // namespace velmaran::platform
