/*
 * Hands a file's lines from the reading thread to a taker through a mutex-guarded queue of blocks,
 * each one string with the end offset of every line. The reader fills a block of its own and
 * pushes it at about 64 kB or at End, waiting while the queue is at its bound; the taker moves
 * whole blocks into its own and walks their offsets. Join and Take wait on the state, which goes
 * from Waiting to Reading to Ended, or to Missing or Abandoned.
 */
#include "toolkit/line_feed.h"

#include <chrono>
#include <utility>

#include "toolkit/interruption.h"
#include "toolkit/run_error.h"

namespace velmaran::toolkit {
namespace {

// Large enough that a block costs one lock per a thousand lines and more.
constexpr size_t kBlockBytes = 64 * 1024;

// Both sides wait in short turns, so that an interrupt is answered.
template <typename Ready>
void WaitFor(std::condition_variable& changed, std::unique_lock<std::mutex>& lock, Ready ready) {
  while (!changed.wait_for(lock, std::chrono::milliseconds(50), ready)) StopIfInterrupted();
}

}  // namespace

LineFeed::LineFeed(std::string cp932Path, size_t maxBlocks)
    : path_(std::move(cp932Path)), maxBlocks_(maxBlocks) {}

void LineFeed::SetSize(uint64_t bytes) {
  const std::lock_guard lock(mutex_);
  bytes_ = bytes;
}

void LineFeed::Start(bool byteOrderMark) {
  const std::lock_guard lock(mutex_);
  byteOrderMark_ = byteOrderMark;
  state_ = State::Reading;
  changed_.notify_all();
}

void LineFeed::Line(uint64_t /*number*/, std::string_view bytes) {
  // Read without the lock: once the taker has left, a line is dropped before it is copied.
  if (left_.load(std::memory_order_relaxed)) return;
  // Room for the block and the line that ends it, so that it never grows twice its size.
  if (filling_.ends.empty()) filling_.bytes.reserve(kBlockBytes + 1024);
  filling_.bytes.append(bytes);
  filling_.ends.push_back(filling_.bytes.size());
  // With 100-byte lines the block is pushed at its 656th line, when 65,600 bytes reach 65,536.
  if (filling_.bytes.size() >= kBlockBytes) Push();
}

void LineFeed::Push() {
  std::unique_lock lock(mutex_);
  // A bound of 0 never waits; a taker leaving also ends the wait, and the block is then dropped.
  if (maxBlocks_ > 0) WaitFor(changed_, lock, [this] { return left_ || waiting_.size() < maxBlocks_; });
  if (!left_) {
    waiting_.push_back(std::move(filling_));
    changed_.notify_all();
  }
  filling_ = {};
}

void LineFeed::End() {
  // The last partial block goes in before state_ becomes Ended, so Take drains every line before
  // it sees the end.
  if (!filling_.ends.empty()) Push();
  const std::lock_guard lock(mutex_);
  state_ = State::Ended;
  changed_.notify_all();
}

void LineFeed::Missing() {
  const std::lock_guard lock(mutex_);
  if (state_ == State::Waiting) state_ = State::Missing;
  changed_.notify_all();
}

void LineFeed::Abandon() {
  const std::lock_guard lock(mutex_);
  if (state_ == State::Waiting || state_ == State::Reading) state_ = State::Abandoned;
  changed_.notify_all();
}

void LineFeed::Stopped() const {
  throw RunError(UserText::FromName(path_) + UserText::FromUtf8(": 読み終える前に読むのをやめました"));
}

bool LineFeed::Join(bool& byteOrderMark, uint64_t& bytes) {
  if (earlier_ != nullptr) earlier_->LeaveUnlessJoined();
  std::unique_lock lock(mutex_);
  // Checked before joined_ is set: a feed left by an earlier join in the chain cannot be joined
  // later.
  if (left_) Stopped();  // a taker that joins late finds the lines gone
  joined_ = true;
  // Any state but Waiting ends the wait: Reading or Ended goes on, Missing returns false,
  // Abandoned throws.
  WaitFor(changed_, lock, [this] { return state_ != State::Waiting; });
  if (state_ == State::Abandoned) Stopped();
  byteOrderMark = byteOrderMark_;
  bytes = bytes_;
  return state_ != State::Missing;
}

bool LineFeed::Take(std::string_view& line) {
  while (takenLines_ == taking_.ends.size()) {
    std::unique_lock lock(mutex_);
    WaitFor(changed_, lock, [this] { return !waiting_.empty() || state_ != State::Reading; });
    // An empty queue with the state past Reading is either the normal end or an abandoned reading.
    if (waiting_.empty()) {
      if (state_ == State::Ended) return false;
      Stopped();
    }
    taking_ = std::move(waiting_.front());
    waiting_.pop_front();
    takenLines_ = 0;
    // Wakes a reader waiting in Push now that the queue has room.
    changed_.notify_all();
  }
  // With ends {5, 12} the second line is bytes 5 to 12, seven bytes.
  const size_t begin = takenLines_ == 0 ? 0 : taking_.ends[takenLines_ - 1];
  line = std::string_view(taking_.bytes).substr(begin, taking_.ends[takenLines_] - begin);
  ++takenLines_;
  return true;
}

void LineFeed::Leave() {
  const std::lock_guard lock(mutex_);
  left_ = true;
  waiting_.clear();
  changed_.notify_all();
}

void LineFeed::LeaveUnlessJoined() {
  {
    const std::lock_guard lock(mutex_);
    if (!joined_) {
      left_ = true;
      waiting_.clear();
      changed_.notify_all();
    }
  }
  // Outside the lock, and walking the whole Follow chain, even past feeds that were joined.
  if (earlier_ != nullptr) earlier_->LeaveUnlessJoined();
}

}  // namespace velmaran::toolkit
