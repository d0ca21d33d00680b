#pragma once
// The input files of a run that more than one of its readers needs, so that
// each file is read once: the layers read each file at their step and the
// check, on a thread of its own, takes the lines of that reading from a feed;
// the small files read ahead for the extent (.map, .tcp) keep their lines
// for their layers' steps and for the check.
//
// The check takes the files it is fed in the order the layers read them
// (those read ahead aside). A file's feed holds a bounded number of blocks,
// so the layers wait when the check falls far behind, and go on without
// waiting once the check takes no more (it ended, or failed).
#include <memory>
#include <string>
#include <vector>

#include "toolkit/line_feed.h"

namespace velmaran::toolkit {

class InputFeeds {
 public:
  // The files of the run in the order the layers read them, and those of
  // them read ahead of their step. Each has a feed for the check until the
  // check is done (CheckDone).
  InputFeeds(const std::vector<std::string>& cp932Paths, const std::vector<std::string>& readAhead);
  InputFeeds(const InputFeeds&) = delete;
  InputFeeds& operator=(const InputFeeds&) = delete;
  ~InputFeeds();

  // --- the reading ahead ---
  // The watch that reading shows the file's lines to, once, the file's size
  // given; null when the file is not one read ahead.
  LineWatch* ReadingAhead(const std::string& cp932Path, uint64_t bytes);
  // The reading ahead of the file ended: a file it did not read is missing
  // for its takers, one it did not read to the end an error to them.
  void ReadAheadDone(const std::string& cp932Path);

  // --- the layers ---
  // The feed their step takes a file read ahead from; null for another file.
  LineFeed* ReadAhead(const std::string& cp932Path);
  // The watch the layers' reading of a file fills the check's feed with,
  // the file's size given; null when the file was read ahead.
  LineWatch* ReadingFor(const std::string& cp932Path, uint64_t bytes);
  // The layers' step of the file ended: a file not read is missing for the
  // check, one not read to its end is an error to it.
  void StepDone(const std::string& cp932Path);

  // --- the check ---
  // The feed of a file of the run; null for a file that is none of the run's.
  LineFeed* ForCheck(const std::string& cp932Path) const;
  // The check is past the file: if it never took it, it never will.
  void CheckPassed(const std::string& cp932Path);
  // The check takes no more lines.
  void CheckDone();

  // The run stops: every taker still waiting stops too.
  void Abandon();

 private:
  class BothWatch;
  struct File {
    std::string path;
    bool readAhead = false;
    std::unique_ptr<LineFeed> layers;  // of a file read ahead
    std::unique_ptr<LineFeed> check;
    std::unique_ptr<BothWatch> both;
  };
  File* Find(const std::string& cp932Path);
  const File* Find(const std::string& cp932Path) const;

  std::vector<File> files_;
};

}  // namespace velmaran::toolkit
