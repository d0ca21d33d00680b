#pragma once
// A buffered output text file (a .mif, .mid or workspace file). Lines end in
// CR LF; bytes are written exactly as given. The file is written under a
// temporary name in its folder ("velmaran-<process>-<n>.tmp") and renamed
// over its own name when it is closed, so no reader ever finds a part of it
// under that name, and a symbolic link there is replaced, never followed. A
// file left unclosed (a run that stopped) is removed. Every failure to
// create, write, close or rename the file stops the run with a RunError
// naming the file and the reason.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/file.h"
#include "toolkit/disk_space.h"

namespace velmaran::toolkit {

class OutputFile {
 public:
  OutputFile() = default;
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Starts the file. A name that cannot take it (a folder, a read-only file)
  // fails here, before anything is written. A DiskSpace, when given, decides
  // how much of each write reaches the disk.
  void Create(const std::string& cp932Path, DiskSpace* disk = nullptr);

  // The text being built; append to it and then call EndLine.
  std::string& Buffer() { return buffer_; }
  void Write(std::string_view text) { buffer_.append(text); }
  void EndLine();
  void Line(std::string_view text) {
    buffer_.append(text);
    EndLine();
  }
  // Writes out what is buffered once it is large, as EndLine does: for a
  // file written in pieces that are no lines (a zip), never held whole.
  void WriteOutIfFull();

  // Writes what is buffered, closes the file and puts it under its name.
  void Close();
  // Close in its two halves, for files that go under their names together
  // (CloseTogether): Finish writes the rest and closes the file, the part a
  // full disk or an interrupt stops; Publish puts it under its name.
  void Finish();
  void Publish();

  const std::string& Path() const { return path_; }
  bool IsOpen() const { return file_.IsOpen(); }

 private:
  void Flush();
  void RemoveTemporary();

  std::string path_;       // the file's own name, code page 932
  std::string temporary_;  // the name it is written under, for the file system; empty when none
  platform::File file_;
  DiskSpace* disk_ = nullptr;
  std::string buffer_;
};

// Closes the .mif and .mid file of a layer so that neither is ever under its
// name without the other: both are written whole before either is renamed,
// and should the second rename fail the first file is removed again. A reader
// would otherwise pair the new file with the other one of an earlier run.
void CloseTogether(OutputFile& first, OutputFile& second);

}  // namespace velmaran::toolkit
