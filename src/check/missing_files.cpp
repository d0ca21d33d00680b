/*
 * Maps the extension of an absent file to a severity, and to the items whose findings its absence
 * alone would cause. Any extension not named here is an error and has no such items.
 */
#include "check/missing_files.h"

namespace velmaran::check {

Severity MissingFileSeverity(std::string_view extension) {
  if (extension == ".map" || extension == ".tcp") return Severity::Warning;
  if (extension == ".cos" || extension == ".und" || extension == ".lin") return Severity::Info;
  return Severity::Error;
}

std::span<const std::string_view> ItemsFollowingFromAbsence(std::string_view extension) {
  static constexpr std::string_view kOfPoints[] = {"unknown-point"};
  static constexpr std::string_view kOfParcels[] = {"figure-without-attributes", "unknown-parcel"};
  if (extension == ".pnt") return kOfPoints;
  if (extension == ".atr") return kOfParcels;
  return {};
}

}  // namespace velmaran::check
