#pragma once
// The files of a data set: the header's base name with each extension of the
// set, found beside the header as Windows finds them, whatever the letter
// case of their names (MIHON.HED, MIHON.PNT). Names are code page 932.
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/sibling_files.h"
#include "toolkit/user_text.h"

namespace velmaran::app {

class DataSetFiles {
 public:
  // The files inputBase.* of every extension the run reads. Where several
  // differ only in letter case, the one spelled like the header name's own
  // extension is taken (upper-case when that is upper-case, else lower-case),
  // or else the first in byte order.
  DataSetFiles(const std::string& inputBase, std::string_view headerName);

  // The file of an extension of the set (".pnt") as found; empty when none.
  const std::string& Path(std::string_view extension) const;

  // One warning for each file taken among several that differ only in case.
  std::vector<toolkit::UserText> CaseClashes() const;

 private:
  struct Entry {
    std::string_view extension;  // as the run names it, lower-case
    toolkit::FoundFile file;
  };
  std::vector<Entry> entries_;
};

}  // namespace velmaran::app
