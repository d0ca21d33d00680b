/*
 * Compares four lists of the two deliveries and adds a change row for each difference. Header
 * records pair by position, map sheets by sheet number, and undetermined parcels by the key of
 * their provisional lot; within such a pair, the constituent parcels pair by their own keys.
 * Boundaries have no key, so they pair first by kind and the full text of their vertices, then,
 * among those left, by kind and end vertices. Paired records go to ChangeList::AddFieldChanges,
 * and unpaired ones become Added or Removed rows, or MembersChanged rows for constituents and
 * boundaries. Each matching sorts both sides with SortByKey and walks them with MatchSorted.
 */
#include "compare/other_diff.h"

#include <tuple>

#include "compare/keyed_match.h"
#include "compare/record_fields.h"
#include "records/hed_records.h"
#include "records/lin_records.h"
#include "records/map_records.h"
#include "records/und_records.h"
#include "toolkit/cp932.h"

namespace velmaran::compare {
namespace {

// The members of a group as one text, a line each.
std::string MembersText(const Lines& members, const Group& group) {
  std::string text;
  // There is no newline after the last member, so one member gives its line as it is and an empty
  // group gives an empty text.
  for (uint32_t i = 0; i < group.count; ++i) {
    if (i > 0) text.push_back('\n');
    text.append(members[group.first + i].Text());
  }
  return text;
}

}  // namespace

void DiffHeader(const Delivery& olds, const Delivery& news, ChangeList& changes) {
  // Records pair by position only: with two old and four new records, the first two pairs are
  // compared and new records three and four become Added rows.
  const size_t both = std::min(olds.header.size(), news.header.size());
  for (size_t i = 0; i < both; ++i) {
    Change base =
        ChangeOfRecord(Target::District, FileKind::Hed, olds.header[i].number, news.header[i].number);
    changes.AddFieldChanges<records::HedDistrict>(base, olds.header[i].Text(), news.header[i].Text());
  }
  // A Removed row carries the whole old line as its value and 0 as its new line number.
  for (size_t i = both; i < olds.header.size(); ++i)
    changes.Add(ChangeKind::Removed, Target::District, FileKind::Hed, olds.header[i].number, 0).oldValue =
        olds.header[i].Text();
  for (size_t i = both; i < news.header.size(); ++i)
    changes.Add(ChangeKind::Added, Target::District, FileKind::Hed, 0, news.header[i].number).newValue =
        news.header[i].Text();
}

void DiffSheets(const Delivery& olds, const Delivery& news, ChangeList& changes) {
  auto numberOf = [](const Line& line) {
    return records::FieldOfLine<records::MapSheet>(line.Text(), records::MapSheet::Number);
  };
  auto byNumber = [&](const Lines& lines) {
    KeyedList<std::string_view> list;
    for (uint32_t i = 0; i < lines.size(); ++i) list.push_back({numberOf(lines[i]), i});
    SortByKey(list);
    return list;
  };
  auto centre = [](const Line& line) -> std::optional<check::MapPoint> {
    // Between the lower left and the upper right corners.
    const records::SheetRecord sheet = records::RecordOf<records::MapSheet>(line.Text());
    const std::optional<check::MapPoint> a =
        PlaceOfFields(sheet[records::MapSheet::LowerLeftX], sheet[records::MapSheet::LowerLeftY]);
    const std::optional<check::MapPoint> b =
        PlaceOfFields(sheet[records::MapSheet::UpperRightX], sheet[records::MapSheet::UpperRightY]);
    // When either corner has no place, the lower left one is returned, and it may itself be
    // nullopt.
    if (!a || !b) return a;
    // The sum is taken in 64 bits, so two large int32 coordinates cannot overflow before halving;
    // x of 100 and 301 gives 200.
    return check::MapPoint{static_cast<int32_t>((int64_t{a->x} + b->x) / 2),
                           static_cast<int32_t>((int64_t{a->y} + b->y) / 2)};
  };
  MatchSorted(
      byNumber(olds.sheets), byNumber(news.sheets),
      [&](uint32_t o, uint32_t n) {
        // Sheets with the same bytes give no row; only differing ones are compared field by field.
        if (olds.sheets[o].SameText(news.sheets[n])) return;
        Change base =
            ChangeOfRecord(Target::Sheet, FileKind::Map, olds.sheets[o].number, news.sheets[n].number);
        // The sheet number goes in pointName so that the row names the sheet.
        base.pointName = numberOf(news.sheets[n]);
        base.place = centre(news.sheets[n]);
        changes.AddFieldChanges<records::MapSheet>(base, olds.sheets[o].Text(), news.sheets[n].Text());
      },
      [&](uint32_t o) {
        Change& change =
            changes.Add(ChangeKind::Removed, Target::Sheet, FileKind::Map, olds.sheets[o].number, 0);
        change.pointName = numberOf(olds.sheets[o]);
        change.place = centre(olds.sheets[o]);
      },
      [&](uint32_t n) {
        Change& change =
            changes.Add(ChangeKind::Added, Target::Sheet, FileKind::Map, 0, news.sheets[n].number);
        change.pointName = numberOf(news.sheets[n]);
        change.place = centre(news.sheets[n]);
      });
}

void DiffBoundaries(const Delivery& olds, const Delivery& news, ChangeList& changes) {
  // A boundary has no key: one of the same kind and the same points is the
  // same; of the rest, one of the same kind that begins and ends at the same
  // points has changed its course; the others are added or removed.
  struct Whole {
    std::string_view kind;
    std::string members;
    auto operator<=>(const Whole&) const = default;
  };
  using Ends = std::tuple<std::string_view, std::string_view, std::string_view>;
  auto kindOf = [](const Line& head) {
    return records::FieldOfLine<records::LinBoundary>(head.Text(), records::LinBoundary::BoundaryKind);
  };
  auto wholes = [&](const Delivery& delivery) {
    KeyedList<Whole> list;
    for (uint32_t i = 0; i < delivery.boundaries.size(); ++i) {
      const Group& group = delivery.boundaries[i];
      // Each boundary gets a copy of its vertex lines joined by newlines, so two boundaries are
      // equal only when every vertex line is equal, in the same order.
      list.push_back({{kindOf(group.head), MembersText(delivery.boundaryVertices, group)}, i});
    }
    SortByKey(list);
    return list;
  };
  KeyedList<Ends> oldEnds, newEnds;
  auto ends = [&](const Delivery& delivery, uint32_t i) {
    const Group& group = delivery.boundaries[i];
    // The ends are whole vertex lines, not names; a boundary without vertices gets empty ends.
    const std::string_view first = group.count ? delivery.boundaryVertices[group.first].Text() : "";
    const std::string_view last =
        group.count ? delivery.boundaryVertices[group.first + group.count - 1].Text() : "";
    return Keyed<Ends>{{kindOf(group.head), first, last}, i};
  };
  // Pairs with equal kind and vertex text give no row; only the leftovers are carried on to the
  // second walk, keyed by their ends.
  MatchSorted(
      wholes(olds), wholes(news), [](uint32_t, uint32_t) {},
      [&](uint32_t o) { oldEnds.push_back(ends(olds, o)); },
      [&](uint32_t n) { newEnds.push_back(ends(news, n)); });
  // The leftovers arrive in the order of the whole keys, not of their ends, so both lists must be
  // sorted again before the second walk.
  SortByKey(oldEnds);
  SortByKey(newEnds);
  auto firstPoint = [](const Delivery& delivery, const Group& group) -> std::string {
    return group.count ? std::string(delivery.boundaryVertices[group.first].Text()) : std::string();
  };
  // Same kind with the same first and last vertex lines but different vertices, such as A-B-C
  // against A-D-C, gives a MembersChanged row with both vertex texts.
  MatchSorted(
      oldEnds, newEnds,
      [&](uint32_t o, uint32_t n) {
        const Group& a = olds.boundaries[o];
        const Group& b = news.boundaries[n];
        Change& change = changes.Add(ChangeKind::MembersChanged, Target::Boundary, FileKind::Lin,
                                     a.head.number, b.head.number);
        change.pointName = firstPoint(news, b);
        change.field = toolkit::Sjis("折れ点");
        change.oldValue = MembersText(olds.boundaryVertices, a);
        change.newValue = MembersText(news.boundaryVertices, b);
      },
      [&](uint32_t o) {
        const Group& a = olds.boundaries[o];
        Change& change = changes.Add(ChangeKind::Removed, Target::Boundary, FileKind::Lin, a.head.number, 0);
        change.pointName = firstPoint(olds, a);
        // Removed and Added boundary rows carry the head line, not the vertices.
        change.oldValue = a.head.Text();
      },
      [&](uint32_t n) {
        const Group& b = news.boundaries[n];
        Change& change = changes.Add(ChangeKind::Added, Target::Boundary, FileKind::Lin, 0, b.head.number);
        change.pointName = firstPoint(news, b);
        change.newValue = b.head.Text();
      });
}

void DiffUndetermined(const Delivery& olds, const Delivery& news, ChangeList& changes) {
  auto byKey = [](const Delivery& delivery) {
    KeyedList<ParcelKeyView> list;
    for (uint32_t i = 0; i < delivery.undetermined.size(); ++i)
      list.push_back({KeyOfLine<records::UndParcel>(delivery.undetermined[i].head.Text(),
                                                    records::UndParcel::ProvisionalLot),
                      i});
    SortByKey(list);
    return list;
  };
  MatchSorted(
      byKey(olds), byKey(news),
      [&](uint32_t o, uint32_t n) {
        const Group& a = olds.undetermined[o];
        const Group& b = news.undetermined[n];
        Change base = ChangeOfRecord(Target::Undetermined, FileKind::Und, a.head.number, b.head.number);
        base.key = KeyTextsOfLine<records::UndParcel>(b.head.Text(), records::UndParcel::ProvisionalLot);
        // The head's Constituents field is named in the last argument; the constituent records
        // themselves are compared one by one below.
        changes.AddFieldChanges<records::UndParcel>(base, a.head.Text(), b.head.Text(),
                                                    {records::UndParcel::Constituents});
        // Constituent parcels by their keys.
        auto members = [](const Delivery& delivery, const Group& group) {
          KeyedList<ParcelKeyView> list;
          for (uint32_t i = 0; i < group.count; ++i)
            list.push_back({KeyOfLine<records::UndConstituent>(delivery.constituents[group.first + i].Text()),
                            group.first + i});
          SortByKey(list);
          return list;
        };
        auto label = [](const Line& line) {
          const check::ParcelKey key = KeyTextsOfLine<records::UndConstituent>(line.Text());
          // For example, oaza "12", koaza "" and lot "5" give the label "12--5".
          return key.oaza + "-" + key.koaza + "-" + key.lot;
        };
        MatchSorted(
            members(olds, a), members(news, b),
            [&](uint32_t i, uint32_t j) {
              // The copy keeps the parent parcel's key and target but carries the constituent's
              // own line numbers.
              Change constituent = base;
              constituent.oldLine = olds.constituents[i].number;
              constituent.newLine = news.constituents[j].number;
              // Only the rows this call adds lie past the size taken before it, so only they get
              // the prefix: a field "X" becomes the constituent prefix, the label, a space and
              // "X".
              const size_t before = changes.rows.size();
              changes.AddFieldChanges<records::UndConstituent>(constituent, olds.constituents[i].Text(),
                                                               news.constituents[j].Text());
              for (size_t k = before; k < changes.rows.size(); ++k)
                changes.rows[k].field =
                    toolkit::Sjis("構成筆 ") + label(news.constituents[j]) + " " + changes.rows[k].field;
            },
            [&](uint32_t i) {
              // An unpaired constituent is not a Removed row but a MembersChanged row of its
              // parent parcel, pushed straight onto rows as a copy of base.
              Change& change = changes.rows.emplace_back(base);
              change.kind = ChangeKind::MembersChanged;
              change.oldLine = olds.constituents[i].number;
              // Base holds the new head's line, so it must be cleared here for a constituent only
              // the old delivery has.
              change.newLine = 0;
              change.field = toolkit::Sjis("構成筆");
              change.oldValue = label(olds.constituents[i]);
            },
            [&](uint32_t j) {
              Change& change = changes.rows.emplace_back(base);
              change.kind = ChangeKind::MembersChanged;
              change.oldLine = 0;
              change.newLine = news.constituents[j].number;
              change.field = toolkit::Sjis("構成筆");
              change.newValue = label(news.constituents[j]);
            });
      },
      [&](uint32_t o) {
        // Removed and Added rows for a whole parcel carry only its head line number and its key
        // texts.
        Change& change = changes.Add(ChangeKind::Removed, Target::Undetermined, FileKind::Und,
                                     olds.undetermined[o].head.number, 0);
        change.key = KeyTextsOfLine<records::UndParcel>(olds.undetermined[o].head.Text(),
                                                        records::UndParcel::ProvisionalLot);
      },
      [&](uint32_t n) {
        Change& change = changes.Add(ChangeKind::Added, Target::Undetermined, FileKind::Und, 0,
                                     news.undetermined[n].head.number);
        change.key = KeyTextsOfLine<records::UndParcel>(news.undetermined[n].head.Text(),
                                                        records::UndParcel::ProvisionalLot);
      });
}

}  // namespace velmaran::compare
