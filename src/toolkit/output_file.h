#pragma once
// A buffered output text file (a .mif, .mid or workspace file). Lines end in
// CR LF; bytes are written exactly as given. Every failure to create, write
// or close the file stops the run with a RunError naming the file and the
// reason; what was written before stays on disk.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/file.h"
#include "toolkit/disk_space.h"

namespace velmaran {

class OutputFile {
 public:
  OutputFile() = default;
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Creates (or empties) the file. A DiskSpace, when given, decides how much
  // of each write reaches the disk.
  void Create(const std::string& cp932Path, DiskSpace* disk = nullptr);

  // The text being built; append to it and then call EndLine.
  std::string& Buffer() { return buffer_; }
  void Write(std::string_view text) { buffer_.append(text); }
  void EndLine();
  void Line(std::string_view text) {
    buffer_.append(text);
    EndLine();
  }

  // Writes what is buffered and closes the file.
  void Close();

  const std::string& Path() const { return path_; }
  bool IsOpen() const { return file_.IsOpen(); }

 private:
  void Flush();

  std::string path_;
  platform::File file_;
  DiskSpace* disk_ = nullptr;
  std::string buffer_;
};

}  // namespace velmaran
