#pragma once
// A fresh folder for one test, removed with its contents afterwards.
#include <filesystem>
#include <string>

namespace velmaran::testing {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  // The UTF-8 name of a file (UTF-8 name) inside the folder, as the command
  // line takes names; for the run's code page 932 names, ASCII ones only
  // (the same bytes in both).
  std::string Name(const std::string& file) const;

 private:
  std::filesystem::path path_;
};

}  // namespace velmaran::testing
