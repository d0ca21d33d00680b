#pragma once
// The log of an unattended run (-M), for whoever looks after a scheduled
// task: beside the settings file that named the run, under its name with the
// extension ".log" (run.ini: run.log; -M alone: velmaran.log beside the
// program's settings file). Each run adds its lines at the end: a first line
// with the date and time and the settings file, then what the window's log
// showed, then how the run ended. Shift-JIS with CR LF, as the settings file
// beside it. A log grown past 1 MiB starts anew.
#include <string>
#include <string_view>
#include <vector>

namespace velmaran::window {

class UnattendedLog {
 public:
  // The settings file as the user named it (UTF-8).
  explicit UnattendedLog(const std::string& utf8SettingsFile);

  // The log file's name (UTF-8).
  const std::string& FileName() const { return utf8Name_; }

  // A line of the run (UTF-8).
  void Add(std::string_view utf8Line);

  // Adds the lines to the file; the reason it could not (UTF-8), or empty.
  std::string Write() const;

 private:
  std::string coreName_;  // as the core takes names (window/window_text.h)
  std::string utf8Name_;
  std::vector<std::string> lines_;
};

}  // namespace velmaran::window
