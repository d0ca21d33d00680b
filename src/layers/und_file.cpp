/*
 * Converts the file of undetermined parcels into the table Und. The file holds groups of one head
 * record followed by its constituent records. Each constituent gives one row: the head's key
 * fields, the count the head announces, the constituent's ordinal, then the constituent's own
 * fields. The MIF gets a none object for every row, and the header is written without a coordinate
 * system.
 */
#include "layers/und_file.h"

#include <vector>

#include "layers/layer_fields.h"
#include "layers/layer_pair.h"
#include "records/column_lines.h"
#include "records/record_file.h"
#include "records/und_records.h"
#include "toolkit/mid_row.h"

namespace velmaran::layers {
namespace {

using U = records::UndConstituent;

void WriteHeader(toolkit::OutputFile& mif) {
  std::vector<std::string_view> lines = records::ColumnLines(records::UndParcel::kFields);
  // NO sits between the head's columns and the constituent's columns, matching the ordinal written
  // after the announced count.
  lines.push_back("  NO Integer");
  records::AppendColumnLines(lines, U::kFields);
  WriteMifHeader(mif, nullptr, lines);
}

// Values 6 to 22 of a row: the fields of one constituent record.
void WriteConstituent(toolkit::MidRow& row, const records::ConstituentRecord& constituent) {
  row.Bare(constituent[U::Oaza]).Bare(constituent[U::Koaza]);
  row.Text(constituent[U::OazaName]).Text(constituent[U::KoazaName]).Text(constituent[U::Lot]);
  CodeColumns(row, constituent, U::State);
  row.Text(constituent[U::Surveyed]);  // as read
  CodeColumns(row, constituent, U::LandCategory);
  const std::string_view area = constituent[U::Area];
  // An empty area is written as 0.0 instead of an empty value.
  row.Bare(area.empty() ? std::string_view("0.0") : area);
  // Relies on the owner fields from OwnerCode to Address being consecutive indices in `fields`;
  // both ends are included.
  for (size_t owner = U::OwnerCode; owner <= U::Address; ++owner) row.Text(constituent.fields[owner]);
  row.Bare(constituent[U::CoOwnerFlag]);
}

}  // namespace

bool ConvertUndFile(const run::Session&, run::Run& run, const std::string& inputPath) {
  records::GroupFile<records::UndParcel, records::UndConstituent> file(&run.recordsRead);
  if (!OpenInput(file, run, inputPath)) return false;

  LayerPair und;
  und.Open(run, "Und");
  WriteHeader(und.mif);

  records::ConstituentRecord constituent;
  while (file.NextGroup()) {
    const records::UndeterminedRecord& parcel = file.HeadRecord();
    // Written as read on every row of the group, even when fewer constituents follow.
    const int32_t constituents = records::AnnouncedMembers(parcel);
    while (file.NextMember(constituent)) {
      toolkit::MidRow row(und.mid);
      row.Bare(parcel[records::UndParcel::Oaza])
          .Bare(parcel[records::UndParcel::Koaza])
          .Text(parcel[records::UndParcel::ProvisionalLot]);
      // MembersRead already counts the member just read, so the first constituent is numbered 1.
      row.Int(constituents).Int(file.MembersRead());
      WriteConstituent(row, constituent);
      row.End();
      // One none object per row keeps the MIF objects paired with the MID rows.
      toolkit::WriteNoneObject(und.mif);
    }
    // Checked after each group, so a file that ends before a group's members are complete is noted
    // in the run.
    NoteIfEndedInside(file, run);
  }
  und.Close();
  return true;
}

}  // namespace velmaran::layers
