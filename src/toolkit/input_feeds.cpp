/*
 * Builds, for each file of a run, a feed the check takes its lines from and, for each file read
 * ahead, a second feed for the layers, both filled by one BothWatch. The check feeds of the files
 * not read ahead are bounded and chained with Follow in the layers' order, so a check that joins a
 * later file leaves the earlier ones it skipped. Each method finds its file by path with a linear
 * search and does nothing, or returns null, for a path outside the run.
 */
#include "toolkit/input_feeds.h"

#include <algorithm>

namespace velmaran::toolkit {
namespace {

// Blocks (of 64 kB) the layers may read ahead of the check in one file.
constexpr size_t kBlocksAhead = 4;

}  // namespace

// Shows a reading ahead to the layers' feed of the file and the check's.
class InputFeeds::BothWatch : public LineWatch {
 public:
  // Both feeds of a file read ahead are built with bound 0, so neither call here ever waits on a
  // taker.
  BothWatch(LineFeed& layers, LineFeed& check) : layers_(layers), check_(check) {}
  void Start(bool byteOrderMark) override {
    layers_.Start(byteOrderMark);
    check_.Start(byteOrderMark);
  }
  void Line(uint64_t number, std::string_view bytes) override {
    layers_.Line(number, bytes);
    check_.Line(number, bytes);
  }
  void End() override {
    layers_.End();
    check_.End();
  }

 private:
  LineFeed& layers_;
  LineFeed& check_;
};

InputFeeds::InputFeeds(const std::vector<std::string>& cp932Paths,
                       const std::vector<std::string>& readAhead) {
  files_.resize(cp932Paths.size());
  LineFeed* last = nullptr;  // of the files the check takes in the layers' order
  for (size_t i = 0; i < cp932Paths.size(); ++i) {
    File& file = files_[i];
    file.path = cp932Paths[i];
    // A path is read ahead when it appears anywhere in readAhead; a duplicate there changes
    // nothing.
    file.readAhead = std::find(readAhead.begin(), readAhead.end(), file.path) != readAhead.end();
    if (file.readAhead) file.layers = std::make_unique<LineFeed>(file.path, 0);
    // A file read ahead keeps every block for the check; any other lets the layers get at most
    // kBlocksAhead blocks (256 kB) ahead.
    file.check = std::make_unique<LineFeed>(file.path, file.readAhead ? 0 : kBlocksAhead);
    if (!file.readAhead) {
      // Only files not read ahead join the chain: for a.map (ahead), b, c, c's check feed follows
      // b's and a's follows none.
      if (last != nullptr) file.check->Follow(*last);
      last = file.check.get();
    }
    if (file.readAhead) file.both = std::make_unique<BothWatch>(*file.layers, *file.check);
  }
}

InputFeeds::~InputFeeds() { Abandon(); }

InputFeeds::File* InputFeeds::Find(const std::string& cp932Path) {
  for (File& file : files_)
    if (file.path == cp932Path) return &file;
  return nullptr;
}

const InputFeeds::File* InputFeeds::Find(const std::string& cp932Path) const {
  for (const File& file : files_)
    if (file.path == cp932Path) return &file;
  return nullptr;
}

LineWatch* InputFeeds::ReadingAhead(const std::string& cp932Path, uint64_t bytes) {
  File* file = Find(cp932Path);
  if (file == nullptr || !file->readAhead) return nullptr;
  // Set on both feeds before the watch is handed out, so a taker's Join reports the size.
  file->layers->SetSize(bytes);
  file->check->SetSize(bytes);
  return file->both.get();
}

void InputFeeds::ReadAheadDone(const std::string& cp932Path) {
  File* file = Find(cp932Path);
  if (file == nullptr || !file->readAhead) return;
  // Missing turns a feed never started into a missing file, Abandon turns one started but
  // unfinished into a stop, and a feed that ended keeps its state through both.
  for (LineFeed* feed : {file->layers.get(), file->check.get()}) {
    feed->Missing();
    feed->Abandon();
  }
}

LineFeed* InputFeeds::ReadAhead(const std::string& cp932Path) {
  File* file = Find(cp932Path);
  // layers is null for a file not read ahead, so that case returns null too.
  return file != nullptr ? file->layers.get() : nullptr;
}

LineWatch* InputFeeds::ReadingFor(const std::string& cp932Path, uint64_t bytes) {
  File* file = Find(cp932Path);
  if (file == nullptr || file->readAhead) return nullptr;
  file->check->SetSize(bytes);
  return file->check.get();
}

void InputFeeds::StepDone(const std::string& cp932Path) {
  File* file = Find(cp932Path);
  if (file == nullptr) return;
  // For a file read ahead the check feed was already settled by ReadAheadDone, so these calls
  // change nothing there.
  file->check->Missing();
  file->check->Abandon();
}

LineFeed* InputFeeds::ForCheck(const std::string& cp932Path) const {
  const File* file = Find(cp932Path);
  return file != nullptr ? file->check.get() : nullptr;
}

void InputFeeds::CheckPassed(const std::string& cp932Path) {
  File* file = Find(cp932Path);
  // Also leaves, through the Follow chain, each earlier feed the check never joined.
  if (file != nullptr) file->check->LeaveUnlessJoined();
}

void InputFeeds::CheckDone() {
  // Leaving every check feed lets any reading still waiting on a full bound go on and drop its
  // lines.
  for (File& file : files_) file.check->Leave();
}

void InputFeeds::Abandon() {
  for (File& file : files_) {
    // Only files read ahead have a layers feed.
    if (file.layers) file.layers->Abandon();
    file.check->Abandon();
  }
}

}  // namespace velmaran::toolkit
