#pragma once
// A zip archive whose members are stored as they are (no compression): the
// container of an Excel workbook, written without a library. Every member
// carries the same fixed date (1980-01-01), so the same members make the same
// bytes on every system and every day.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velmaran::report {

class StoredZip {
 public:
  // Appends a member; names are ASCII paths with "/" ("xl/workbook.xml").
  void Add(std::string_view name, std::string_view contents);

  // The local headers with their contents, then the central directory and its end: the
  // whole archive. A RunError when it would pass the 4 GB of a zip without its 64-bit form.
  std::string Finish();

 private:
  struct Member {
    std::string name;
    uint32_t crc = 0;
    uint32_t size = 0;
    uint32_t offset = 0;
  };
  std::string bytes_;
  std::vector<Member> members_;
};

}  // namespace velmaran::report
