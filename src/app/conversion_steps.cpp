/*
 * Holds the layer converters in the order a run calls them, each row giving its progress text,
 * input extension, converter, optional follow-up and the RunFact bits it needs and gives; the
 * static_assert below stops the build if any step needs a fact that no earlier row gives.
 */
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

namespace velmaran::app {

namespace {

// Short names for the RunFact bits, so each table row stays compact.
constexpr uint8_t kCoordSys = kCoordinateSystem;
constexpr uint8_t kPoints = kPointRegistry;
constexpr uint8_t kParcels = kParcelRegistry;

// The .pol row needs all three bits, so it must come after .hed, .pnt and .atr; moving it above
// .atr would make StepsInDependencyOrder return false at the first row needing a missing bit.
constexpr ConversionStep kSteps[] = {
    {"地区別情報ファイル変換中....", ".hed", layers::ConvertHedFile, nullptr, 0, kCoordSys},
    {"図根点等情報ファイル変換中....", ".tcp", layers::ConvertTcpFile, nullptr, kCoordSys, 0},
    {"筆界点ファイル変換中....", ".pnt", layers::ConvertPntFile, layers::SortPoints, kCoordSys, kPoints},
    {"筆属性情報ファイル変換中....", ".atr", layers::ConvertAtrFile, layers::SortParcels, 0, kParcels},
    {"筆・長狭物図形情報ファイル変換中....", ".pol", layers::ConvertPolFile, nullptr,
     kCoordSys | kPoints | kParcels, 0},
    {"共有者情報ファイル変換中....", ".cos", layers::ConvertCosFile, nullptr, 0, 0},
    {"筆界未定構成筆属性情報ファイル変換中....", ".und", layers::ConvertUndFile, nullptr, 0, 0},
    {"仮行政界線情報ファイル....", ".lin", layers::ConvertLinFile, nullptr, kCoordSys | kPoints, 0},
    {"地図番号情報ファイル変換中....", ".map", layers::ConvertMapFile, nullptr, kCoordSys, 0},
};
static_assert(StepsInDependencyOrder(kSteps), "a step comes before a step it needs");

}  // namespace

std::span<const ConversionStep> ConversionSteps() { return kSteps; }

std::span<const std::string_view> OutputLayers() {
  // Eleven names against nine steps: AMap and PLin match no step's extension.
  static constexpr std::string_view kLayers[] = {"Hed",  "Tcp", "Pnt", "Atr", "AMap", "Pol",
                                                 "PLin", "Cos", "Und", "Lin", "Map"};
  return kLayers;
}

}  // namespace velmaran::app
