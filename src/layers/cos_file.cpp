/*
 * Converts the co-owner file into the Cos table. Each owner line gives one row and one None
 * object. The header lists the parcel fields, then NO, then the owner fields, which is the order
 * in which each row writes them.
 */
#include "layers/cos_file.h"

#include <vector>

#include "layers/layer_fields.h"
#include "layers/layer_pair.h"
#include "records/column_lines.h"
#include "records/cos_records.h"
#include "records/record_file.h"
#include "toolkit/mid_row.h"

namespace velmaran::layers {
namespace {

void WriteHeader(toolkit::OutputFile& mif) {
  std::vector<std::string_view> lines = records::ColumnLines(records::CosParcel::kFields);
  lines.push_back("  NO Integer");
  records::AppendColumnLines(lines, records::CosOwner::kFields);
  WriteMifHeader(mif, nullptr, lines);
}

}  // namespace

bool ConvertCosFile(const run::Session&, run::Run& run, const std::string& inputPath) {
  records::GroupFile<records::CosParcel, records::CosOwner> file(&run.recordsRead);
  if (!OpenInput(file, run, inputPath)) return false;

  LayerPair cos;
  cos.Open(run, "Cos");
  WriteHeader(cos.mif);

  using C = records::CosParcel;
  records::OwnerRecord owner;
  while (file.NextGroup()) {
    const records::CoOwnerGroupRecord& parcel = file.HeadRecord();
    // The count the head line announces goes into every row of the group, whether or not that many
    // members follow. MembersRead then gives the members read so far.
    const int32_t owners = records::AnnouncedMembers(parcel);
    while (file.NextMember(owner)) {
      toolkit::MidRow row(cos.mid);
      row.Bare(parcel[C::Oaza]).Bare(parcel[C::Koaza]).Text(parcel[C::OazaName]).Text(parcel[C::KoazaName]);
      row.Text(parcel[C::Lot]).Int(owners).Int(file.MembersRead());
      for (std::string_view field : owner.fields) row.Text(field);
      row.End();
      toolkit::WriteNoneObject(cos.mif);
    }
    // Checked after the member loop, so a file that is cut short inside a group keeps the rows
    // already written.
    NoteIfEndedInside(file, run);
  }
  cos.Close();
  return true;
}

}  // namespace velmaran::layers
