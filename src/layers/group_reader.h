#pragma once
// Files of groups (co-owners, undetermined parcels, parcel attributes with
// their map numbers): each group is a head line that tells how many member
// lines follow, then those lines.
#include <cstdint>
#include <string>
#include <string_view>

#include "layers/layer_fields.h"
#include "run/run_state.h"
#include "toolkit/record_reader.h"

namespace velmaran {

// Reads every group of the file: onHead(headLine) gives the number of member
// lines, then onMember(line, number) takes each, numbered from 1. The head
// line is a copy of its own, since reading a member reuses the reader's
// buffer: views into it stay valid until the group's last member is read. A
// file that ends inside a group ends it there, with a progress line.
template <typename OnHead, typename OnMember>
void ReadGroups(RecordReader& reader, Run& run, OnHead onHead, OnMember onMember) {
  std::string head;
  std::string_view line;
  while (reader.ReadLine(line)) {
    head.assign(line);
    const int32_t members = onHead(std::string_view(head));
    for (int32_t number = 1; number <= members; ++number) {
      if (!ReadGroupLine(reader, run, line)) return;
      onMember(line, number);
    }
  }
}

}  // namespace velmaran
