#pragma once
// The parcels of the .atr file, found through the registry the layers search,
// so that a figure's key finds the record the layers join it to. Beside each
// record, by its addition to the registry, the check keeps what its checks need: the line,
// the key texts, the 地目, the 地積 read exactly, the co-owner flag, and
// whether a figure or a co-owner group names it.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "check/file_references.h"
#include "check/finding_sink.h"
#include "check/flat_list.h"
#include "check/key_texts.h"
#include "check/registered_area.h"
#include "check/sheet_list.h"
#include "registry/parcel_key_table.h"
#include "registry/parcel_registry.h"

namespace velmaran::check {

class ParcelTable {
 public:
  struct Facts {
    uint32_t line = 0;
    KeyRef key;
    bool hasArea = false;  // a 地積 that is a number small enough to compare
    bool areaExact = true;
    int64_t areaMicro = 0;  // 地積 in millionths of a square metre
    int32_t landCategory = 0;
    bool areaEmpty = false;      // the 地積 field is empty
    uint8_t precisionClass = 0;  // 精度区分, 0 when empty or no code
    uint8_t mappingMethod = 0;   // 図解法・数値法区分, likewise
    uint8_t parcelState = 0;     // 筆状態, likewise
    int32_t surveyMonth = 0;     // 一筆地調査年月 as YYYYMM, 0 when it is none
    int32_t mappingMonth = 0;    // 一筆地測図年月, likewise
    uint8_t coOwnerFlag = 0;     // 共有者情報の有無 as the conversion keeps it (low 8 bits)
    uint32_t firstSheet = 0;     // its map numbers' sheets in sheetIndexes_
    uint16_t sheetCount = 0;
    bool hasFigure = false;
    bool hasCoOwners = false;
  };

  // Registers the parcels' keys in `filling`, an empty table of the
  // caller's, and sorts it once the file is read.
  explicit ParcelTable(registry::ParcelKeyTable& filling) : filling_(&filling) {}
  // Looks the keys up in a registry the conversion filled from the same file
  // and sorted; the check keeps only its own data beside them.
  struct Filled {
    const registry::ParcelRegistry& registry;
  };
  explicit ParcelTable(Filled filled) : registered_(&filled.registry) {}

  // Reads the file when it opens (false, nothing read, when it does not),
  // reports its bad values and the map numbers no sheet carries, and sorts
  // the parcels it registers. Looks nothing up in the registry.
  bool Read(const std::string& cp932Path, const SourceFile& file, FindingSink& sink, const SheetList& sheets);
  // Before the first lookup: a registry filled from another reading of the
  // file that does not hold its parcels one for one stops the check (a RunError).
  void RequireOnePerRecord() const;

  // The record a key joins to, as the layers join it (the codes read as
  // integers, the lot number whole): its addition, 1 for the first record of
  // the file; 0 when none. Only before EndLookups.
  int32_t Find(std::string_view oazaField, std::string_view koazaField, std::string_view lot) const;
  // After the last Find: keeps the records' key order and, of a key given
  // more than once, the record the layers join, so that the registry can go
  // (the check's own is the second largest table). The reports of duplicates
  // and of parcels without figures need it.
  void EndLookups();

  Facts& At(int32_t addition) { return facts_[static_cast<size_t>(addition - 1)]; }
  const Facts& At(int32_t addition) const { return facts_[static_cast<size_t>(addition - 1)]; }
  ParcelKey KeyOf(int32_t addition) const { return keyTexts_.Key(At(addition).key); }
  std::string KeyTextOf(int32_t addition) const { return keyTexts_.Text(At(addition).key); }

  // A key given to more than one record: one finding for each record the layers do not use.
  void ReportDuplicates(FindingSink& sink) const;
  // Keys no figure names (for a repeated key, when no figure names it at all);
  // for knowing only when the 筆状態 says the parcel has no land.
  void ReportWithoutFigure(FindingSink& sink) const;
  // Parcels whose 筆状態 says they have no land (現地確認不能, 減失, 不存在) but that have a figure.
  void ReportStatesWithFigure(FindingSink& sink) const;
  // Dates after the header's 作成年月 (YYYYMM; 0 for none), or mapped before surveyed.
  void ReportDateOrder(FindingSink& sink, int32_t createdMonth) const;
  // Parcels (筆状態 1) whose 地積 is empty or zero.
  void ReportEmptyAreas(FindingSink& sink) const;
  // A co-owner flag of 1 without a co-owner group, and a group for a parcel whose flag is not 1.
  void ReportCoOwnerFlags(FindingSink& sink) const;

  bool Present() const { return file_ != nullptr; }
  // The sheets (SheetList places) the parcel's map numbers name.
  std::span<const uint32_t> SheetsOf(int32_t addition) const {
    const Facts& facts = At(addition);
    return sheetIndexes_.Span().subspan(facts.firstSheet, facts.sheetCount);
  }
  const SourceFile& File() const { return *file_; }

 private:
  // Runs of records with one key, in key order: calls visit(run) with their additions.
  template <typename Visit>
  void ForEachKey(Visit&& visit) const;

  const SourceFile* file_ = nullptr;
  // The keys: the conversion's registry, or else the check's own table.
  const registry::ParcelRegistry* registered_ = nullptr;
  registry::ParcelKeyTable* filling_ = nullptr;
  FlatList<Facts> facts_;                        // by addition, from 0
  KeyTexts keyTexts_;
  FlatList<uint32_t> sheetIndexes_;
  // From EndLookups: the additions in key order, the first of each key marked by kStartsKey.
  static constexpr uint32_t kStartsKey = 0x80000000u;
  FlatList<uint32_t> keyOrder_;
  std::vector<int32_t> joinedOfRepeated_;  // per key given more than once, in key order
};

}  // namespace velmaran::check
