#pragma once
// The readers of the input files: RecordFile hands out the records of a file
// of one kind, GroupFile those of a file of counted groups (a head record
// that announces how many member records follow, then those: .atr, .pol,
// .cos, .und, .lin). Each record comes split into its kind's fields, with its
// line number; a reader reads its file once, front to back, in blocks.
//
// Reading a delivery without converting it: open each file of the data set
// with the reader of its kinds (records/*_records.h name them) and take its
// records; nothing else is needed, nothing is written.
//
//   RecordFile<PntPoint> points;
//   if (points.Open(path))
//     for (PointRecord point; points.Next(point);) use(point[PntPoint::Name], point.line);
#include <cstdint>
#include <string>
#include <string_view>

#include "records/record.h"
#include "toolkit/numbers.h"
#include "toolkit/record_reader.h"

namespace velmaran::records {

template <typename Kind>
class RecordFile {
 public:
  // Tells the tally of every record it hands out when given.
  explicit RecordFile(toolkit::ReadTally* tally = nullptr) : reader_(tally) {}

  // False when the file does not exist; any other failure to open it stops
  // the run (RecordReader::Open). With a feed, the records come from it.
  bool Open(const std::string& cp932Path, toolkit::LineFeed* feed = nullptr) {
    return reader_.Open(cp932Path, feed);
  }

  // The next record, valid until the next call; false at the end of the input.
  bool Next(Record<Kind>& record) {
    std::string_view line;
    if (!NextLine(line, record.line)) return false;
    SplitRecord(line, record);
    return true;
  }

  // The next record's line as read, not split, and its number: for a reader
  // that keeps lines whole. Valid until the next call.
  bool NextLine(std::string_view& line, uint64_t& number) {
    while (reader_.ReadLine(line)) {
      if constexpr (Kind::kForm == LineForm::Trimmed) {
        if (toolkit::TrimControls(line).empty()) continue;
      }
      number = reader_.LineNumber();
      return true;
    }
    return false;
  }

  // RecordReader::Watch and SkipRest.
  void Watch(toolkit::LineWatch* watch) { reader_.Watch(watch); }
  void SkipRest() { reader_.SkipRest(); }

  const std::string& Path() const { return reader_.Path(); }
  uint64_t SizeAtOpen() const { return reader_.SizeAtOpen(); }
  bool SkippedByteOrderMark() const { return reader_.SkippedByteOrderMark(); }

 private:
  toolkit::RecordReader reader_;
};

// The members a head announces: its count field read as an integer, 0 when
// it is none.
template <typename Head>
int32_t AnnouncedMembers(const Record<Head>& head) {
  return toolkit::FieldToInt(head[Head::kCountField], 0);
}

template <typename Head, typename Member>
class GroupFile {
 public:
  explicit GroupFile(toolkit::ReadTally* tally = nullptr) : reader_(tally) {}

  bool Open(const std::string& cp932Path, toolkit::LineFeed* feed = nullptr) {
    return reader_.Open(cp932Path, feed);
  }

  // Starts the next group with its head record; false at the end of the
  // input. The head is a copy of its own: its views stay valid while the
  // group's members are read.
  bool NextGroup() {
    // Members the last group did not take are not read as heads.
    Record<Member> skipped;
    while (NextMember(skipped)) {
    }
    std::string_view line;
    if (!reader_.ReadLine(line)) return false;
    headText_.assign(line);
    SplitRecord(std::string_view(headText_), head_);
    head_.line = reader_.LineNumber();
    announced_ = AnnouncedMembers(head_);
    read_ = 0;
    endedInside_ = false;
    return true;
  }

  const Record<Head>& HeadRecord() const { return head_; }
  // The member records the head announces; a count that is no positive integer announces none.
  int32_t Announced() const { return announced_ > 0 ? announced_ : 0; }

  // The next member of the group, valid until the next call; false once the
  // announced members are read, or when the input ends first (EndedInside).
  bool NextMember(Record<Member>& member) {
    if (read_ >= announced_ || endedInside_) return false;
    std::string_view line;
    if (!reader_.ReadLine(line)) {
      endedInside_ = true;
      return false;
    }
    ++read_;
    SplitRecord(line, member);
    member.line = reader_.LineNumber();
    return true;
  }
  // Members read of the group so far, from 1.
  int32_t MembersRead() const { return read_; }
  // The input ended before the last member the head announced.
  bool EndedInside() const { return endedInside_; }

  // RecordReader::Watch and SkipRest.
  void Watch(toolkit::LineWatch* watch) { reader_.Watch(watch); }
  void SkipRest() { reader_.SkipRest(); }

  const std::string& Path() const { return reader_.Path(); }
  uint64_t SizeAtOpen() const { return reader_.SizeAtOpen(); }
  bool SkippedByteOrderMark() const { return reader_.SkippedByteOrderMark(); }

 private:
  toolkit::RecordReader reader_;
  std::string headText_;
  Record<Head> head_;
  int32_t announced_ = 0;
  int32_t read_ = 0;
  bool endedInside_ = false;
};

}  // namespace velmaran::records
