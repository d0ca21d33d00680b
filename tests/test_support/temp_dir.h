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
  // A name inside the folder, as the run takes names (ASCII here, so the
  // same bytes in code page 932 and UTF-8).
  std::string Name(const std::string& file) const { return (path_ / file).string(); }

 private:
  std::filesystem::path path_;
};

}  // namespace velmaran::testing
