/*
 * Writes a file under a numbered temporary name beside its target and moves it over the target
 * only when it is closed. Create first checks the target, then claims the first free name
 * "velmaran-<process>-<attempt>.tmp" and registers it for removal on a forced end. Lines gather in
 * buffer_, which is written out once it reaches 256 KiB, and each write is bounded by the optional
 * DiskSpace. Close is Finish followed by Publish, and the destructor removes any temporary name
 * still left.
 */
#include "toolkit/output_file.h"

#include <algorithm>

#include "platform/file_system.h"
#include "platform/interrupt.h"
#include "platform/process_id.h"
#include "toolkit/interruption.h"
#include "toolkit/io_error.h"
#include "toolkit/run_error.h"

namespace velmaran::toolkit {
namespace {
constexpr size_t kFlushSize = 1 << 18;
constexpr int kTemporaryNameAttempts = 1000;
}  // namespace

OutputFile::~OutputFile() { RemoveTemporary(); }

void OutputFile::RemoveTemporary() {
  platform::SystemError ignored;
  file_.Close(ignored);
  if (!temporary_.empty()) {
    platform::RemoveFile(temporary_);
    platform::ForgetOnForcedEnd(temporary_);
  }
  temporary_.clear();
}

void OutputFile::Create(const std::string& cp932Path, DiskSpace* disk) {
  // A second Create on the same object first drops the previous temporary, so reusing it never
  // leaves one behind.
  RemoveTemporary();
  path_ = cp932Path;
  disk_ = disk;
  buffer_.clear();
  const std::string native = NativePath(cp932Path);
  platform::SystemError error;
  if (!platform::CheckReplaceable(native, error)) throw RunError(IoErrorMessage(path_, error));
  // A name of its own beside the file: short, so that a name the file system
  // just takes does not fail for its temporary name; numbered within the process.
  const std::string folder = platform::FolderOfPath(native);
  const std::string process = std::to_string(platform::CurrentProcessId());
  for (int attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
    std::string name =
        platform::JoinPath(folder, "velmaran-" + process + "-" + std::to_string(attempt) + ".tmp");
    // The hold lives for one attempt and covers both the creation of the name and its
    // registration.
    const platform::ForcedEndHold hold;
    if (file_.CreateNew(name, error)) {
      temporary_ = std::move(name);
      platform::RemoveOnForcedEnd(temporary_);
      return;
    }
    // Only a name already taken moves on to the next number. Any other failure, or 1000 taken
    // names, throws with the last error.
    if (error.kind != platform::ErrorKind::AlreadyExists) break;
  }
  throw RunError(IoErrorMessage(path_, error));
}

void OutputFile::EndLine() {
  buffer_.append("\r\n");
  WriteOutIfFull();
}

void OutputFile::WriteOutIfFull() {
  if (buffer_.size() >= kFlushSize) Flush();
}

void OutputFile::Flush() {
  // An interrupt is checked before any byte of the buffer is written.
  StopIfInterrupted();
  size_t done = 0;
  while (done < buffer_.size()) {
    size_t size = buffer_.size() - done;
    // DiskSpace may grant fewer bytes than asked, or none. With none, the write is skipped and the
    // preset DiskFull error is reported.
    if (disk_ != nullptr) size = std::min(size, disk_->Room(path_, size));
    platform::SystemError error{platform::ErrorKind::DiskFull, 0};
    const int64_t wrote = size == 0 ? 0 : file_.Write(buffer_.data() + done, size, error);
    if (wrote <= 0) {
      // Nothing taken at all is a full disk.
      buffer_.erase(0, done);
      throw RunError(IoErrorMessage(path_, error));
    }
    done += static_cast<size_t>(wrote);
  }
  buffer_.clear();
}

void OutputFile::Close() {
  Finish();
  Publish();
}

void OutputFile::Finish() {
  // A file never created or already finished is left alone, so Close after Finish only publishes.
  if (!file_.IsOpen()) return;
  Flush();
  platform::SystemError error;
  if (!file_.Close(error)) throw RunError(IoErrorMessage(path_, error));
}

void OutputFile::Publish() {
  if (temporary_.empty()) return;
  platform::SystemError error;
  if (!platform::RenameOver(temporary_, NativePath(path_), error))
    throw RunError(IoErrorMessage(path_, error));
  // Once renamed, the temporary name is forgotten, so neither a forced end nor the destructor
  // removes the published file.
  platform::ForgetOnForcedEnd(temporary_);
  temporary_.clear();
}

void CloseTogether(OutputFile& first, OutputFile& second) {
  // Both files are written and closed before either is renamed. A failure here leaves both under
  // temporary names, which their destructors remove.
  first.Finish();
  second.Finish();
  first.Publish();
  try {
    second.Publish();
  } catch (const RunError&) {
    // The first file, already under its name, is removed so the pair is never half published; the
    // error then goes on.
    platform::RemoveFile(NativePath(first.Path()));
    throw;
  }
}

}  // namespace velmaran::toolkit
