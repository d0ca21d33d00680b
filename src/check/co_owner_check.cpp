/*
 * Checks the co-owner file, which has a parcel line giving oaza, koaza, lot and an owner count,
 * followed by that many owner lines. A parcel found in the parcel table is marked as having
 * co-owners, and an unknown one is reported. A file that ends before the count is reached gives a
 * count mismatch. ShareSum adds each owner's share as an exact reduced fraction, and a sum other
 * than 1 is reported. FieldRules is told each line's number and parcel before it checks that
 * line's fields.
 */
#include <utility>

#include "check/field_rules.h"
#include "check/group_files.h"
#include "records/cos_records.h"
#include "toolkit/fields.h"
#include "toolkit/numbers.h"
#include "toolkit/record_reader.h"

namespace velmaran::check {
namespace {

// The sum of the owners' shares as a fraction in lowest terms; it gives up
// (and the sum is not judged) on a share that is no positive fraction, or
// on a sum whose terms grow too large.
class ShareSum {
 public:
  void Add(std::string_view numeratorField, std::string_view denominatorField) {
    // Control characters are trimmed first, so a share field with a stray trailing control
    // character still reads as a number.
    const std::optional<int32_t> numerator = ReadInteger(toolkit::TrimControls(numeratorField));
    const std::optional<int32_t> denominator = ReadInteger(toolkit::TrimControls(denominatorField));
    // A share that is missing, zero or negative stops the judging for good, even if later shares
    // are sound.
    if (!numerator || !denominator || *numerator <= 0 || *denominator <= 0) {
      judged_ = false;
      return;
    }
    if (!judged_) return;
    // Uses a/b + c/d = (ad + cb)/bd. For example, 1/2 + 1/3 gives (3 + 2)/6 = 5/6, and 1/2 + 1/2
    // gives 4/4, which reduces to 1/1.
    numerator_ = numerator_ * *denominator + static_cast<Wide>(*numerator) * denominator_;
    denominator_ *= *denominator;
    const Wide divisor = Gcd(numerator_, denominator_);
    numerator_ /= divisor;
    denominator_ /= divisor;
    // Once either term passes 2^62 the sum is no longer judged, and every later Add returns early.
    if (denominator_ > kLargest || numerator_ > kLargest) judged_ = false;
  }
  void GiveUp() { judged_ = false; }
  bool Judged() const { return judged_; }
  // Both terms are kept in lowest terms, so the sum is one exactly when they are equal. The
  // starting 0/1 is not one.
  bool IsOne() const { return numerator_ == denominator_; }
  std::string Text() const {
    return IntText(static_cast<int64_t>(numerator_)) + "/" + IntText(static_cast<int64_t>(denominator_));
  }

 private:
  static constexpr Wide kLargest = Wide{1} << 62;
  static Wide Gcd(Wide a, Wide b) {
    while (b != 0) a = std::exchange(b, a % b);
    return a;
  }
  Wide numerator_ = 0;
  Wide denominator_ = 1;
  bool judged_ = true;
};

}  // namespace

bool CheckCoOwners(const std::string& cp932Path, const SourceFile& file, FindingSink& sink,
                   ParcelTable& parcels) {
  toolkit::RecordReader reader;
  // Returns false only when the file does not open, and the caller then skips the co-owner flag
  // check on the parcels.
  if (!reader.Open(cp932Path, file.feed)) return false;
  reader.Watch(file.watch);  // the judge of the file's text reads along
  FieldRules rules(sink, file);
  // The parcel line is copied because reading an owner line reuses the buffer.
  std::string parcelLine;
  std::string_view line;
  int64_t lineNumber = 0;
  while (reader.ReadLine(line)) {
    parcelLine.assign(line);
    const int64_t groupLine = ++lineNumber;
    rules.Record(groupLine);
    const records::CoOwnerGroupRecord group = records::RecordOf<records::CosParcel>(parcelLine);
    const std::string_view oaza = group[records::CosParcel::Oaza];
    const std::string_view koaza = group[records::CosParcel::Koaza];
    const std::string_view lot = group[records::CosParcel::Lot];
    const std::string_view countField = group[records::CosParcel::Owners];
    rules.AboutParcel(oaza, koaza, lot);
    rules.Fields(group);
    // The key holds its own strings because the views point into parcelLine, which the next group
    // overwrites.
    const ParcelKey key{std::string(oaza), std::string(koaza), std::string(lot)};
    // A parcel index of 0 means the key was not found.
    if (const int32_t parcel = parcels.Find(oaza, koaza, lot); parcel != 0) {
      parcels.At(parcel).hasCoOwners = true;
    } else {
      sink.Report(file, groupLine, "unknown-parcel", Severity::Warning, [&](Finding& finding) {
        finding.parcel = key;
        finding.message =
            sink.Format("共有者の筆 {} の筆属性が筆属性ファイルにありません", {KeyText(oaza, koaza, lot)});
      });
    }

    // An unreadable count reads as 0, so no owner lines are taken and the next line is read as
    // another parcel line.
    const int32_t owners = toolkit::FieldToInt(countField, 0);
    ShareSum shares;
    for (int32_t owner = 0; owner < owners; ++owner) {
      if (!reader.ReadLine(line)) {
        // An incomplete list of owners is never judged against 1.
        shares.GiveUp();
        sink.Report(file, groupLine, "count-mismatch", Severity::Error, [&](Finding& finding) {
          finding.parcel = key;
          finding.message = sink.Format("所有者レコード数 {} に対し、ファイルは {} 行で終わっています",
                                        {IntText(owners), IntText(owner)});
        });
        break;
      }
      rules.Record(++lineNumber);
      // Each owner line's field findings are tied to the parcel of its group.
      rules.AboutParcel(key.oaza, key.koaza, key.lot);
      const records::OwnerRecord ownerRecord = records::RecordOf<records::CosOwner>(line);
      rules.Fields(ownerRecord);
      shares.Add(ownerRecord[records::CosOwner::ShareNumerator],
                 ownerRecord[records::CosOwner::ShareDenominator]);
    }
    // A group with no owners has no shares to sum, so it is not judged.
    if (owners > 0 && shares.Judged() && !shares.IsOne()) {
      sink.Report(file, groupLine, "co-owner-shares", Severity::Warning, [&](Finding& finding) {
        finding.parcel = key;
        finding.message = sink.Format("筆 {} の共有者の持分の合計が {} で、1 になりません",
                                      {KeyText(oaza, koaza, lot), shares.Text()});
      });
    }
  }
  reader.SkipRest();  // for the watch
  return true;
}

}  // namespace velmaran::check
