#include "layers/cos_file.h"

#include "layers/group_reader.h"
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
                     "  大字コード Integer",
                     "  小字コード Integer",
                     "  大字名称 CHAR(60)",
                     "  小字名称 CHAR(60)",
                     "  地番  CHAR(60)",
                     "  所有者レコード数 SmallInt",
                     "  NO Integer",
                     "  所有者コード CHAR(60)",
                     "  所有者名カナ CHAR(60)",
                     "  所有者 CHAR(60)",
                     "  郵便番号 CHAR(18)",
                     "  所有者住所 Char(60)",
                     "  持分分子 CHAR(8)",
                     "  持分分母 CHAR(8)",
                 });
}

}  // namespace

bool ConvertCosFile(const Session&, Run& run, const std::string& inputPath) {
  RecordReader reader(&run.RecordsRead);
  if (!reader.Open(inputPath)) return false;

  LayerPair cos;
  cos.Open(run, "Cos");
  WriteHeader(cos.Mif);

  std::string_view oaza, koaza, oazaName, koazaName, lotNumber;
  int32_t owners = 0;
  ReadGroups(
      reader, run,
      [&](std::string_view parcel) {
        oaza = SplitField(parcel);
        koaza = SplitField(parcel);
        oazaName = SplitField(parcel);
        koazaName = SplitField(parcel);
        lotNumber = SplitField(parcel);
        owners = FieldToInt(SplitField(parcel), 0);
        return owners;
      },
      [&](std::string_view owner, int32_t number) {
        MidRow row(cos.Mid);
        row.Bare(oaza).Bare(koaza).Text(oazaName).Text(koazaName).Text(lotNumber).Int(owners).Int(number);
        for (int field = 0; field < 7; ++field) row.Text(SplitField(owner));
        row.End();
        WriteNoneObject(cos.Mif);
      });
  cos.Close();
  return true;
}

}  // namespace velmaran
