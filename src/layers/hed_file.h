#pragma once
#include <string>

#include "layers/coord_sys_tables.h"
#include "run/run_state.h"
#include "run/session.h"

namespace velmaran::layers {

// The district header file (.hed) into the layer Hed; sets the session's
// coordinate system clause from every record (the last one wins).
bool ConvertHedFile(const run::Session& session, run::Run& run, const std::string& inputPath);

// What the district header file says of the district as a whole, for the
// files a check writes without a conversion: the coordinate system clause
// the conversion would set (its last record wins), and the district's name
// (調査地区名, else 市区町村名). Both empty when the file does not open or
// holds no record.
struct DistrictHeader {
  std::string coordSys = kLocalCoordSys;  // the local system without a record, as a conversion takes it
  std::string name;
  std::string author;  // 作成者
};
DistrictHeader ReadDistrictHeader(const std::string& inputPath);

}  // namespace velmaran::layers
