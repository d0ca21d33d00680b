#pragma once
// A zip archive whose members are stored as they are (no compression): the
// container of an Excel workbook, written without a library straight into
// its file, member by member, so that a large member is never held whole.
// Every member carries the same fixed date (1980-01-01), so the same members
// make the same bytes on every system and every day.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/output_file.h"

namespace velmaran::report {

class StoredZip {
 public:
  explicit StoredZip(toolkit::OutputFile& file) : file_(file) {}

  // Writes a member whole; names are ASCII paths with "/" ("xl/workbook.xml").
  void Add(std::string_view name, std::string_view contents);

  // Starts a member written in pieces (Write), whose CRC and size the caller
  // knows beforehand: a stored member's header, which comes first, holds them.
  void Begin(std::string_view name, uint32_t crc, uint64_t size);
  void Write(std::string_view piece);
  // Ends it; a logic_error when the pieces were not of the size given.
  void End();

  // Writes the central directory and its end. A RunError when the archive
  // would pass the 4 GB of a zip without its 64-bit form.
  void Finish();

 private:
  struct Member {
    std::string name;
    uint32_t crc = 0;
    uint32_t size = 0;
    uint32_t offset = 0;
  };
  void Put(std::string_view bytes);

  toolkit::OutputFile& file_;
  uint64_t written_ = 0;    // bytes of the archive so far
  uint64_t memberEnd_ = 0;  // where the member being written ends
  std::vector<Member> members_;
};

}  // namespace velmaran::report
