/*
 * Reads the parcel attribute file, where each parcel line is followed by as many map-number lines
 * as its map-number count says. Read keeps one Facts per parcel in facts_, whose index plus one is
 * the parcel's addition. It feeds each line to the field rules and place names, and adds the key
 * to filling_ when that table is in use. EndLookups groups additions with equal keys into
 * keyOrder_, marking each group's first entry with kStartsKey, and keeps, for every group of two
 * or more, the addition Find resolves the key to. ForEachKey replays those groups, so
 * ReportDuplicates and ReportWithoutFigure need EndLookups first. The other Report methods walk
 * facts_ in file order, including the hasFigure and hasCoOwners marks this file reads but never
 * sets.
 */
#include "check/parcel_table.h"

#include <algorithm>
#include <limits>

#include "check/field_rules.h"
#include "check/parcel_state.h"
#include "records/atr_records.h"
#include "registry/byte_text.h"
#include "toolkit/cp932.h"
#include "toolkit/numbers.h"
#include "toolkit/record_reader.h"
#include "toolkit/run_error.h"

namespace velmaran::check {
namespace {

// Clamps rather than wraps: a line number of 5,000,000,000 is kept as 4,294,967,295.
uint32_t LineNumber(int64_t line) {
  return static_cast<uint32_t>(std::min<int64_t>(line, std::numeric_limits<uint32_t>::max()));
}

// A code field as a small number; 0 when it is empty, no integer or out of range.
uint8_t SmallCode(std::string_view field) {
  // For example, "7" gives 7, while "300", "-1" and "" all give 0.
  const int32_t code = ReadInteger(field).value_or(0);
  return code >= 0 && code <= 255 ? static_cast<uint8_t>(code) : 0;
}

// A parcel line holds commas; a line without any is a map number read as a parcel line.
bool LooksLikeMapNumber(std::string_view line) {
  // An empty line is not taken for a map number.
  return !line.empty() && line.find(',') == std::string_view::npos;
}

// A map-number line is one text; one with many commas is a parcel line read as a map number.
bool LooksLikeParcelLine(std::string_view line) { return std::count(line.begin(), line.end(), ',') >= 10; }

}  // namespace

// Throws when the key table holds a different number of parcels than Read kept, as happens when
// the file changed between the two reads.
void ParcelTable::RequireOnePerRecord() const {
  const int32_t count = registered_ != nullptr ? registered_->Count() : filling_->Count();
  if (static_cast<size_t>(count) != facts_.size())
    throw toolkit::RunError(toolkit::UserText::FromUtf8(
        "筆属性ファイルの筆の数が変換で読んだ数と違います（読んでいる間に変わったようです）"));
}

// Returns false only when the file cannot be opened; every fault in its content is reported
// through the sink instead.
bool ParcelTable::Read(const std::string& cp932Path, const SourceFile& file, FindingSink& sink,
                       const SheetList& sheets) {
  toolkit::RecordReader reader;
  if (!reader.Open(cp932Path, file.feed)) return false;
  reader.Watch(file.watch);  // the judge of the file's text reads along
  file_ = &file;
  FieldRules rules(sink, file);
  PlaceNames names(sink, file);
  // The parcel line is copied because reading a map-number line reuses the buffer.
  std::string parcelLine;
  std::string_view line;
  int64_t lineNumber = 0;
  bool misaligned = false;  // a misalignment was reported and no good parcel line came since
  while (reader.ReadLine(line)) {
    parcelLine.assign(line);
    // Every finding from the rules until the next Record call is tied to this line.
    rules.Record(++lineNumber);
    using A = records::AtrParcel;
    // The fields are views into parcelLine, which is why that copy must outlive all the map-number
    // reads below.
    const records::ParcelLineRecord parcel = records::RecordOf<records::AtrParcel>(parcelLine);
    const auto& field = parcel.fields;
    rules.AboutParcel(field[A::Oaza], field[A::Koaza], field[A::Lot]);

    // Only the first of consecutive comma-less lines is reported: three in a row give one finding,
    // and a normal parcel line re-arms the report.
    if (LooksLikeMapNumber(parcelLine)) {
      if (!misaligned) {
        sink.Report(file, lineNumber, "count-mismatch", Severity::Error, [&](Finding& finding) {
          finding.message = sink.Format(
              "この行は筆の行として読まれますが、地図番号の行のようです（前の筆の地図番号数が行の数より少ない"
              "ようです）",
              {});
        });
      }
      misaligned = true;
    } else {
      misaligned = false;
    }

    // Checks the fields up to the area; the area gets its own checks below, and the remaining
    // fields are checked after it.
    rules.Fields(parcel, A::Oaza, A::Area);

    Facts facts;
    facts.line = LineNumber(lineNumber);
    // A field that is missing or unreadable leaves 0 in Facts.
    facts.landCategory = ReadInteger(field[A::LandCategory]).value_or(0);
    facts.precisionClass = SmallCode(field[A::Precision]);
    facts.mappingMethod = SmallCode(field[A::MappingMethod]);
    facts.parcelState = SmallCode(field[A::State]);
    facts.surveyMonth = ReadYearMonth(field[A::Surveyed]).value_or(0);
    facts.mappingMonth = ReadYearMonth(field[A::Mapped]).value_or(0);
    // Emptiness is judged after trimming controls, while the block below runs for any non-empty
    // raw field.
    facts.areaEmpty = toolkit::TrimControls(field[A::Area]).empty();
    if (const std::string_view area = field[A::Area]; !area.empty()) {
      std::optional<RegisteredArea> exact;
      try {
        // Called only for its throw. A NumberError leaves exact empty, so hasArea stays false.
        toolkit::FieldToMilli(area);  // what the conversion reads; it stops at a field that is no number
        // An empty result means too many digits to compare, which is reported as a warning.
        exact = ReadRegisteredArea(area);
        if (!exact) {
          rules.Report(Severity::Warning, "地積「{}」は桁が多すぎて面積と比べられません", {Excerpt(area)});
        }
      } catch (const toolkit::NumberError&) {
        rules.Report(Severity::Error, "地積「{}」は数値ではありません（変換はこの行で止まります）",
                     {Excerpt(area)});
      }
      // A negative area, or one past int64_t, is not kept, and hasArea stays false.
      if (exact && exact->micro < 0) {
        rules.Report(Severity::Warning, "地積「{}」が負の値です", {Excerpt(area)});
      } else if (exact && exact->micro <= std::numeric_limits<int64_t>::max()) {
        facts.hasArea = true;
        facts.areaExact = exact->exact;
        facts.areaMicro = static_cast<int64_t>(exact->micro);
      }
    }

    rules.Fields(parcel, A::OwnerCode, A::kFieldCount);
    // Truncated to a byte, just as it is stored.
    facts.coOwnerFlag = static_cast<uint8_t>(toolkit::FieldToInt(field[A::CoOwnerFlag], 0));

    names.Add(lineNumber, field[A::Oaza], field[A::Koaza], field[A::Lot],
              toolkit::FieldToInt(field[A::Oaza], 0), toolkit::FieldToInt(field[A::Koaza], 0),
              toolkit::TrimControls(field[A::OazaName]), toolkit::TrimControls(field[A::KoazaName]));
    facts.key = keyTexts_.Add(field[A::Oaza], field[A::Koaza], field[A::Lot]);
    facts_.push_back(facts);
    if (filling_ != nullptr)
      filling_->Add(toolkit::FieldToInt(field[A::Oaza], 0), toolkit::FieldToInt(field[A::Koaza], 0),
                    field[A::Lot]);

    // This parcel's sheets are the sheetCount entries of sheetIndexes_ starting here; the count
    // stops at UINT16_MAX.
    facts_[facts_.size() - 1].firstSheet = static_cast<uint32_t>(sheetIndexes_.size());
    const int32_t mapNumbers = toolkit::FieldToInt(field[A::MapNumbers], 0);
    const int64_t parcelLineNumber = lineNumber;
    // Takes exactly mapNumbers lines as map numbers; a count of zero or less reads none.
    for (int32_t number = 0; number < mapNumbers; ++number) {
      std::string_view mapNumber;
      if (!reader.ReadLine(mapNumber)) {
        // A file that ends early is reported against the parcel line, not the last line read, and
        // the reading stops.
        rules.Record(parcelLineNumber);
        sink.Report(file, parcelLineNumber, "count-mismatch", Severity::Error, [&](Finding& finding) {
          finding.parcel = KeyOf(static_cast<int32_t>(facts_.size()));
          finding.message = sink.Format("地図番号数 {} に対し、ファイルは {} 行で終わっています",
                                        {IntText(mapNumbers), IntText(number)});
        });
        break;
      }
      rules.Record(++lineNumber);
      rules.AboutParcel(field[A::Oaza], field[A::Koaza], field[A::Lot]);
      // A line that looks like a parcel line is still taken as this parcel's map number, so one
      // miscount shifts every line after it.
      if (LooksLikeParcelLine(mapNumber)) {
        sink.Report(file, lineNumber, "count-mismatch", Severity::Error, [&](Finding& finding) {
          finding.parcel = KeyOf(static_cast<int32_t>(facts_.size()));
          finding.message = sink.Format(
              "地図番号数 {} の筆の {} 番目の地図番号の行が筆の行のようです（地図番号数が行の数より多いようです）",
              {IntText(mapNumbers), IntText(number + 1)});
        });
      }
      const std::string_view trimmed = toolkit::TrimControls(mapNumber);
      rules.Text(trimmed, registry::ParcelRegistry::kMaxMapNumberBytes, "地図番号");
      // Only sheets the list knows get an index; the warning below applies only when a sheet list
      // is present.
      if (const auto sheet = sheets.IndexOf(trimmed);
          sheet && facts_[facts_.size() - 1].sheetCount < UINT16_MAX) {
        sheetIndexes_.push_back(*sheet);
        ++facts_[facts_.size() - 1].sheetCount;
      }
      if (sheets.Present() && !sheets.Has(trimmed)) {
        sink.Report(file, lineNumber, "unknown-map-sheet", Severity::Warning, [&](Finding& finding) {
          finding.parcel = KeyOf(static_cast<int32_t>(facts_.size()));
          finding.message =
              sink.Format("地図番号「{}」の図郭が地図番号ファイルにありません", {Excerpt(trimmed)});
        });
      }
    }
  }
  // Sorted only after every key has been added; Find relies on the order.
  if (filling_ != nullptr) filling_->Sort();
  reader.SkipRest();  // for the watch
  return true;
}

// Returns the addition of the parcel with this key, or 0 when none has it; codes that are no
// number read as 0.
int32_t ParcelTable::Find(std::string_view oazaField, std::string_view koazaField,
                          std::string_view lot) const {
  const int32_t oaza = toolkit::FieldToInt(oazaField, 0);
  const int32_t koaza = toolkit::FieldToInt(koazaField, 0);
  if (filling_ != nullptr) {
    const int32_t position = filling_->Find(oaza, koaza, lot);
    // Position 0 means the key was not found.
    return position == 0 ? 0 : filling_->AdditionAt(position);
  }
  int32_t position = 0;
  registry::ParcelRecord record;
  if (!registered_->FindParcel(oaza, koaza, lot, position, record)) return 0;
  return registered_->AdditionAt(position);
}

// Walks positions 1 to count, which are in key order, so equal keys lie next to each other. Lots
// compare byte by byte. For example, positions 4, 5 and 6 sharing a key with additions 10, 3 and 7
// push 10|kStartsKey, 3 and 7.
void ParcelTable::EndLookups() {
  struct KeyAt {
    int32_t oaza;
    int32_t koaza;
    std::string_view lot;
    bool operator==(const KeyAt& other) const {
      return oaza == other.oaza && koaza == other.koaza && registry::CompareBytes(lot, other.lot) == 0;
    }
  };
  const auto keyAt = [&](int32_t position) {
    if (filling_ != nullptr) {
      const registry::ParcelKeyTable::Key& key = filling_->KeyAt(position);
      return KeyAt{key.oazaCode, key.koazaCode, filling_->LotNumberOf(key)};
    }
    const registry::ParcelRecord& record = registered_->RecordAt(position);
    return KeyAt{record.oazaCode, record.koazaCode, registered_->LotNumberOf(record)};
  };
  const auto additionAt = [&](int32_t position) {
    return filling_ != nullptr ? filling_->AdditionAt(position) : registered_->AdditionAt(position);
  };
  const int32_t count = filling_ != nullptr ? filling_->Count() : registered_->Count();
  for (int32_t first = 1; first <= count;) {
    const KeyAt key = keyAt(first);
    int32_t end = first + 1;
    while (end <= count && keyAt(end) == key) ++end;
    for (int32_t position = first; position < end; ++position) {
      const auto addition = static_cast<uint32_t>(additionAt(position));
      keyOrder_.push_back(position == first ? addition | kStartsKey : addition);
    }
    // The codes are turned back into text because Find reads fields.
    if (end - first >= 2) joinedOfRepeated_.push_back(Find(IntText(key.oaza), IntText(key.koaza), key.lot));
    first = end;
  }
}

// The span passed to visit is rebuilt for each group and holds only until visit returns.
template <typename Visit>
void ParcelTable::ForEachKey(Visit&& visit) const {
  const std::span<const uint32_t> order = keyOrder_.Span();
  std::vector<int32_t> run;
  for (size_t first = 0; first < order.size();) {
    run.clear();
    size_t end = first;
    do {
      run.push_back(static_cast<int32_t>(order[end] & ~kStartsKey));
      ++end;
    } while (end < order.size() && (order[end] & kStartsKey) == 0);
    visit(std::span<const int32_t>(run));
    first = end;
  }
}

// The counter matches joinedOfRepeated_, since both walk the groups in the same order. Every
// addition in a group is reported except the one Find resolves the key to.
void ParcelTable::ReportDuplicates(FindingSink& sink) const {
  size_t repeated = 0;
  ForEachKey([&](std::span<const int32_t> run) {
    if (run.size() < 2) return;
    const int32_t used = joinedOfRepeated_[repeated++];
    const std::string usedLine = IntText(At(used).line);
    for (const int32_t addition : run) {
      if (addition == used) continue;
      sink.Report(*file_, At(addition).line, "duplicate-parcel", Severity::Error, [&](Finding& finding) {
        finding.parcel = KeyOf(addition);
        finding.message =
            sink.Format("筆 {} の筆属性は {} 行目にもあります。図形には {} 行目の筆属性が結ばれます",
                        {KeyTextOf(addition), usedLine, usedLine});
      });
    }
  });
}

// A group is skipped when any of its additions has a figure. The rest are sorted by addition, so
// findings come in file order.
void ParcelTable::ReportWithoutFigure(FindingSink& sink) const {
  std::vector<int32_t> without;  // additions, put in file order below
  ForEachKey([&](std::span<const int32_t> run) {
    for (const int32_t addition : run) {
      if (At(addition).hasFigure) return;
    }
    without.insert(without.end(), run.begin(), run.end());
  });
  std::sort(without.begin(), without.end());
  for (int32_t addition : without) {
    const int32_t state = At(addition).parcelState;
    // A parcel without land has no figure by nature; it is listed for knowing.
    const bool noLand = HasNoLandByState(state);
    sink.Report(*file_, At(addition).line, "attributes-without-figure",
                noLand ? Severity::Info : Severity::Error, [&](Finding& finding) {
                  finding.parcel = KeyOf(addition);
                  finding.message =
                      noLand ? sink.Format("筆 {} は筆状態 {}（{}）で、図形がありません",
                                           {KeyTextOf(addition), IntText(state), codes::ParcelState(state)})
                             : sink.Format("筆 {} の図形が筆・長狭物図形ファイルにありません",
                                           {KeyTextOf(addition)});
                });
  }
}

// The reverse of the no-land rule: a parcel in state 2, 7 or 8 that does have a figure.
void ParcelTable::ReportStatesWithFigure(FindingSink& sink) const {
  for (size_t index = 0; index < facts_.size(); ++index) {
    const Facts& facts = facts_[index];
    if (!facts.hasFigure || !HasNoLandByState(facts.parcelState)) continue;
    const auto addition = static_cast<int32_t>(index + 1);
    sink.Report(*file_, facts.line, "parcel-state", Severity::Warning, [&](Finding& finding) {
      finding.parcel = KeyOf(addition);
      finding.message = sink.Format(
          "筆 {} は筆状態 {}（{}）ですが、図形があります",
          {KeyTextOf(addition), IntText(facts.parcelState), codes::ParcelState(facts.parcelState)});
    });
  }
}

// The kinds of fault come from JudgeParcelDates. The default branch is the mapping month coming
// before the survey month.
void ParcelTable::ReportDateOrder(FindingSink& sink, int32_t createdMonth) const {
  const auto month = [](int32_t yyyymm) { return IntText(yyyymm); };
  for (size_t index = 0; index < facts_.size(); ++index) {
    const Facts& facts = facts_[index];
    const DateFault fault = JudgeParcelDates(facts.surveyMonth, facts.mappingMonth, createdMonth);
    if (fault == DateFault::None) continue;
    const auto addition = static_cast<int32_t>(index + 1);
    sink.Report(*file_, facts.line, "date-order", Severity::Warning, [&](Finding& finding) {
      finding.parcel = KeyOf(addition);
      switch (fault) {
        case DateFault::SurveyAfterCreation:
          finding.message = sink.Format("筆 {} の一筆地調査年月 {} が地区ヘッダの作成年月 {} より後です",
                                        {KeyTextOf(addition), month(facts.surveyMonth), month(createdMonth)});
          break;
        case DateFault::MappingAfterCreation:
          finding.message =
              sink.Format("筆 {} の一筆地測図年月 {} が地区ヘッダの作成年月 {} より後です",
                          {KeyTextOf(addition), month(facts.mappingMonth), month(createdMonth)});
          break;
        default:
          finding.message =
              sink.Format("筆 {} の一筆地測図年月 {} が一筆地調査年月 {} より前です",
                          {KeyTextOf(addition), month(facts.mappingMonth), month(facts.surveyMonth)});
          break;
      }
    });
  }
}

// Only parcels in state 1 are judged. A zero counts only when it was read exactly, and an empty
// field takes precedence in the message.
void ParcelTable::ReportEmptyAreas(FindingSink& sink) const {
  for (size_t index = 0; index < facts_.size(); ++index) {
    const Facts& facts = facts_[index];
    if (facts.parcelState != kStateParcel) continue;
    const bool zero = facts.hasArea && facts.areaMicro == 0 && facts.areaExact;
    if (!facts.areaEmpty && !zero) continue;
    const auto addition = static_cast<int32_t>(index + 1);
    sink.Report(*file_, facts.line, "empty-area", Severity::Error, [&](Finding& finding) {
      finding.parcel = KeyOf(addition);
      finding.message = facts.areaEmpty ? sink.Format("筆 {} の地積が空です", {KeyTextOf(addition)})
                                        : sink.Format("筆 {} の地積が 0 です", {KeyTextOf(addition)});
    });
  }
}

// Flag 1 without co-owners is one fault. Any other flag, 0 included, with co-owners is the other.
void ParcelTable::ReportCoOwnerFlags(FindingSink& sink) const {
  for (size_t index = 0; index < facts_.size(); ++index) {
    const Facts& facts = facts_[index];
    const auto addition = static_cast<int32_t>(index + 1);
    if (facts.coOwnerFlag == 1 && !facts.hasCoOwners) {
      sink.Report(*file_, facts.line, "co-owner-flag", Severity::Warning, [&](Finding& finding) {
        finding.parcel = KeyOf(addition);
        finding.message = sink.Format(
            "筆 {} は共有者情報の有無が 1 ですが、共有者ファイルに共有者がありません", {KeyTextOf(addition)});
      });
    } else if (facts.coOwnerFlag != 1 && facts.hasCoOwners) {
      sink.Report(*file_, facts.line, "co-owner-flag", Severity::Warning, [&](Finding& finding) {
        finding.parcel = KeyOf(addition);
        finding.message =
            sink.Format("筆 {} は共有者ファイルに共有者がありますが、共有者情報の有無が {} です",
                        {KeyTextOf(addition), IntText(facts.coOwnerFlag)});
      });
    }
  }
}

}  // namespace velmaran::check
