#include "app/conversion_steps.h"

#include "layers/atr_file.h"
#include "layers/cos_file.h"
#include "layers/hed_file.h"
#include "layers/lin_file.h"
#include "layers/map_file.h"
#include "layers/pnt_file.h"
#include "layers/pol_file.h"
#include "layers/tcp_file.h"
#include "layers/und_file.h"

namespace velmaran {

std::span<const ConversionStep> ConversionSteps() {
  static constexpr ConversionStep kSteps[] = {
      {"地区別情報ファイル変換中....", ".hed", ConvertHedFile, nullptr},
      {"図根点等情報ファイル変換中....", ".tcp", ReadingSession<ConvertTcpFile>, nullptr},
      {"筆界点ファイル変換中....", ".pnt", ConvertPntFile, SortPoints},
      {"筆属性情報ファイル変換中....", ".atr", ConvertAtrFile, SortParcels},
      {"筆・長狭物図形情報ファイル変換中....", ".pol", ReadingSession<ConvertPolFile>, nullptr},
      {"共有者情報ファイル変換中....", ".cos", ReadingSession<ConvertCosFile>, nullptr},
      {"筆界未定構成筆属性情報ファイル変換中....", ".und", ReadingSession<ConvertUndFile>, nullptr},
      {"仮行政界線情報ファイル....", ".lin", ReadingSession<ConvertLinFile>, nullptr},
      {"地図番号情報ファイル変換中....", ".map", ReadingSession<ConvertMapFile>, nullptr},
  };
  return kSteps;
}

}  // namespace velmaran
