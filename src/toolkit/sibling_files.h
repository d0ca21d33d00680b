#pragma once
// Finding files by name as Windows does, whatever the letter case of their
// ASCII letters: data sets delivered from Windows often name their files
// MIHON.HED, MIHON.PNT. Names are code page 932.
#include <string>
#include <vector>

namespace velmaran::toolkit {

struct FoundFile {
  // The file's name as it is in its folder, folder kept; empty when no entry
  // of the folder has the name.
  std::string path;
  // The file names (no folder) of the other entries that differ from it only
  // in letter case, in byte order; empty when the name is not ambiguous.
  std::vector<std::string> others;
};

// The entry of the folder of `cp932Path` whose name equals the name of
// `cp932Path` when ASCII letters are compared without regard to case. Among
// several, the one spelled exactly as asked is taken, or else the first in
// byte order. A folder that cannot be listed leaves the name as asked, to be
// opened as it is.
FoundFile FindIgnoringCase(const std::string& cp932Path);

}  // namespace velmaran::toolkit
