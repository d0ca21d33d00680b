#include "layers/und_file.h"

#include "codes/code_lists.h"
#include "layers/group_reader.h"
#include "layers/layer_fields.h"
#include "layers/layer_pair.h"
#include "toolkit/fields.h"
#include "toolkit/mid_row.h"
#include "toolkit/numbers.h"
#include "toolkit/record_reader.h"

namespace velmaran {
namespace {

void WriteHeader(OutputFile& mif) {
  WriteMifHeader(mif, nullptr,
                 {
                     "  筆界未定地大字コード Integer",
                     "  筆界未定地小字コード Integer",
                     "  筆界未定地仮地番 CHAR(60)",
                     "  筆界未定地番数 CHAR(60)",
                     "  NO Integer",
                     "  大字コード Integer",
                     "  小字コード Integer",
                     "  大字名称 CHAR(60)",
                     "  小字名称 CHAR(60)",
                     "  地番 CHAR(60)",
                     "  筆界未定構成筆状態C SmallInt",
                     "  筆界未定構成筆状態 CHAR(20)",
                     "  一筆地調査年月 CHAR(12)",
                     "  地目C SmallInt",
                     "  地目 CHAR(60)",
                     "  地積 FLoat",
                     "  所有者コード CHAR(60)",
                     "  所有者名カナ CHAR(60)",
                     "  所有者 CHAR(60)",
                     "  郵便番号 CHAR(18)",
                     "  住所 CHAR(60)",
                     "  共有者情報の有無 SmallInt",
                 });
}

// Values 6 to 22 of a row: the fields of one constituent line.
void WriteConstituent(MidRow& row, std::string_view line) {
  row.Bare(SplitField(line)).Bare(SplitField(line));  // 大字コード, 小字コード
  row.Text(SplitField(line)).Text(SplitField(line)).Text(SplitField(line));  // names and 地番
  CodeWithLabel(row, SplitField(line), 0, ParcelState);
  row.Text(SplitField(line));  // 一筆地調査年月, as read
  CodeWithLabel(row, SplitField(line), 0, LandCategory);
  const std::string_view area = SplitField(line);
  row.Bare(area.empty() ? std::string_view("0.0") : area);
  for (int owner = 0; owner < 5; ++owner) row.Text(SplitField(line));  // owner texts
  row.Bare(SplitField(line));                                          // 共有者情報の有無
}

}  // namespace

bool ConvertUndFile(const Session&, Run& run, const std::string& inputPath) {
  RecordReader reader(&run.RecordsRead);
  if (!reader.Open(inputPath)) return false;

  LayerPair und;
  und.Open(run, "Und");
  WriteHeader(und.Mif);

  std::string_view oaza, koaza, provisionalLot;
  int32_t constituents = 0;
  ReadGroups(
      reader, run,
      [&](std::string_view parcel) {
        oaza = SplitField(parcel);
        koaza = SplitField(parcel);
        provisionalLot = SplitField(parcel);
        constituents = FieldToInt(SplitField(parcel), 0);
        return constituents;
      },
      [&](std::string_view constituent, int32_t number) {
        MidRow row(und.Mid);
        row.Bare(oaza).Bare(koaza).Text(provisionalLot).Int(constituents).Int(number);
        WriteConstituent(row, constituent);
        row.End();
        WriteNoneObject(und.Mif);
      });
  und.Close();
  return true;
}

}  // namespace velmaran
