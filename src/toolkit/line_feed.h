#pragma once
// The lines of one input file, handed from the reader that reads the file to
// a reader on another thread, so that a file two parts of a run need is read
// once. The reading side watches its reader with the feed (a LineWatch); the
// other side opens a RecordReader on the feed and takes the lines in order,
// with their numbers counted again from 1.
//
// The lines go in blocks. A feed with a bound lets the reading side get at
// most that many blocks ahead (it waits, answering an interrupt), so that the
// lines of a large file are never all held at once; a feed without a bound
// keeps every line until it is taken (a small file read ahead of its turn).
// A taker that goes (its reader is done, or will read no more) lets the
// reading side go on without waiting and without keeping what it reads.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/record_reader.h"

namespace velmaran::toolkit {

class LineFeed : public LineWatch {
 public:
  // The lines of the file at cp932Path (the name a stop names); at most
  // maxBlocks blocks waiting to be taken, or all of them when 0.
  LineFeed(std::string cp932Path, size_t maxBlocks);
  LineFeed(const LineFeed&) = delete;
  LineFeed& operator=(const LineFeed&) = delete;

  // --- the reading side ---
  // Keeps every block until it is taken, from now on (set before the reading).
  void KeepAll() { maxBlocks_ = 0; }
  void SetSize(uint64_t bytes);  // the file's size when it was opened
  void Start(bool byteOrderMark) override;
  void Line(uint64_t number, std::string_view bytes) override;
  void End() override;
  // The file will not be read (it was not there): the taker finds no file.
  void Missing();
  // The reading stopped before the end (the run stops, or the file's step
  // ended early): a taker waiting, or coming, stops with a RunError.
  void Abandon();

  // --- the taking side ---
  // Waits until the reading started: false when the file is missing.
  // Once joined, the feeds this one follows and that were never joined
  // are left (see Follow).
  bool Join(bool& byteOrderMark, uint64_t& bytes);
  // The next line, valid until the next call; false at the end of the file.
  bool Take(std::string_view& line);
  // Takes no more lines: the reading side goes on without waiting.
  void Leave();
  // The same for a taker that never joined (and will not): one that joined
  // goes on taking.
  void LeaveUnlessJoined();

  // A taker that takes its files in order will never take `earlier` once it
  // joined this feed: joining this leaves `earlier` (and those it follows),
  // so that its reading side never waits for a taker that is past it.
  void Follow(LineFeed& earlier) { earlier_ = &earlier; }

 private:
  struct Block {
    std::string bytes;
    std::vector<size_t> ends;  // of each line in bytes
  };
  enum class State { Waiting, Reading, Ended, Missing, Abandoned };

  void Push();  // hands the block being filled to the taker
  [[noreturn]] void Stopped() const;

  const std::string path_;
  size_t maxBlocks_;  // read by the reading side alone
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  State state_ = State::Waiting;
  bool byteOrderMark_ = false;
  uint64_t bytes_ = 0;
  bool joined_ = false;
  std::atomic<bool> left_ = false;
  std::deque<Block> waiting_;
  LineFeed* earlier_ = nullptr;

  Block filling_;  // the reading side's own
  Block taking_;   // the taking side's own
  size_t takenLines_ = 0;
};

}  // namespace velmaran::toolkit
