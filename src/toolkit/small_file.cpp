/*
 * Reads a whole file into memory: the size at open is checked first, then the file is read in 64
 * KiB blocks until end of file, with a RunError naming the file when it cannot be opened or read,
 * or when it is or grows past maxBytes.
 */
#include "toolkit/small_file.h"

#include <vector>

#include "platform/file.h"
#include "toolkit/io_error.h"
#include "toolkit/run_error.h"

namespace velmaran::toolkit {
namespace {

RunError TooLarge(const std::string& cp932Path, uint64_t maxBytes) {
  return RunError(UserText::FromName(cp932Path) + UserText::FromUtf8(": ファイルが大きすぎます（読むのは ") +
                  UserText::FromNumber(maxBytes) + UserText::FromUtf8(" バイトまでです）"));
}

}  // namespace

std::string ReadSmallFile(const std::string& cp932Path, uint64_t maxBytes) {
  platform::File file;
  platform::SystemError error;
  if (!file.OpenForReading(NativePath(cp932Path), error)) throw RunError(IoErrorMessage(cp932Path, error));
  // The size at open rejects a file known to be too large before any byte is read; the loop's own
  // check catches growth.
  if (file.SizeAtOpen() > maxBytes) throw TooLarge(cp932Path, maxBytes);
  // Read to the end, but never past the limit: a file may grow while it is read.
  std::string bytes;
  std::vector<char> block(size_t{1} << 16);
  for (;;) {
    const int64_t got = file.Read(block.data(), block.size(), error);
    if (got < 0) throw RunError(IoErrorMessage(cp932Path, error));
    if (got == 0) return bytes;
    // Checked before appending, so bytes never holds more than maxBytes: with maxBytes 100 and 90
    // held, a block of 20 throws.
    if (bytes.size() + static_cast<uint64_t>(got) > maxBytes) throw TooLarge(cp932Path, maxBytes);
    bytes.append(block.data(), static_cast<size_t>(got));
  }
}

}  // namespace velmaran::toolkit
