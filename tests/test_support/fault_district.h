#pragma once
// A small district written for the integrity check: a grid of parcels whose
// registered areas match their figures, with points, owners, an undetermined
// parcel, a provisional boundary and a map sheet, all consistent. Faults are
// added on top of it, each on a parcel or points of its own, and each remembers
// the file and line it is written on, so that tests know where its finding
// must point. Lines are written in UTF-8 and stored in code page 932.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "test_support/files.h"

namespace velmaran::testing {

class FaultDistrict {
 public:
  static constexpr int kRows = 3;
  static constexpr int kColumns = 4;
  // The south-west corner in thousandths of a metre: northing (X座標), easting (Y座標).
  static constexpr int64_t kNorth = -35'000'000;
  static constexpr int64_t kEast = -5'000'000;

  // A place in thousandths: x the easting, y the northing, as the check keeps them.
  struct Place {
    int64_t x;
    int64_t y;
  };

  FaultDistrict() {
    Add(".hed", "132999,見本市,9,,見本測量株式会社,202304,見本地区,0.12,2,Ver2.0");
    Add(".tcp", "T1,-35001.000,-5001.000,10.000,5,2,2,2,202011,1");
    sheetLine_ = Add(".map", SheetLine("S-1"));
    for (int row = 0; row <= kRows; ++row) {
      for (int column = 0; column <= kColumns; ++column)
        AddPoint(GridName(row, column), GridPlace(row, column));
    }
    for (int row = 0; row < kRows; ++row) {
      for (int column = 0; column < kColumns; ++column) {
        const std::vector<std::string> ring = {GridName(row, column), GridName(row, column + 1),
                                               GridName(row + 1, column + 1), GridName(row + 1, column)};
        // 宅地 and 田 alternate, so both rounding rules are met.
        AddParcel(CellKey(row, column), (row + column) % 2 == 0 ? "3" : "1",
                  AreaOf(ring, (row + column) % 2 == 0 ? 3 : 1), {"S-1"});
        AddFigure(CellKey(row, column), ring);
      }
    }
    // The south-west parcel has two co-owners with halves.
    SetParcelField(CellKey(0, 0), 18, "1");
    AddCoOwners(CellKey(0, 0), {{"1", "2"}, {"1", "2"}});
    // The north-east cell is a parcel of undetermined boundary of two constituents.
    AddUndetermined(CellKey(2, 3), {"4-a", "4-b"});
    // A provisional boundary south of the grid, through points named in full
    // width; its first vertex line is written in half width, which the layer
    // looks up in full width.
    AddPoint("Ｋ１", {kEast, kNorth - 5'000});
    AddPoint("Ｋ２", {kEast + 40'000, kNorth - 5'000});
    AddPoint("Ｋ３", {kEast + 80'000, kNorth - 5'000});
    Add(".lin", "\"1,3\"");
    for (const char* name : {"K1", "Ｋ２", "Ｋ３"}) Add(".lin", name);
  }

  static std::string GridName(int row, int column) {
    return "P" + std::to_string(row) + std::to_string(column);
  }
  // Corners a few millimetres off the grid, so that areas are not whole.
  static Place GridPlace(int row, int column) {
    return {kEast + column * 20'000 + column * 5 + row * 2, kNorth + row * 15'000 + row * 7 + column * 3};
  }
  // The cell of a row and column: 大字 1, 小字 row + 1, 地番 column + 1.
  static std::vector<std::string> CellKey(int row, int column) {
    return {"1", std::to_string(row + 1), std::to_string(column + 1)};
  }

  // Adds a line to a file; gives its line number.
  int64_t Add(const std::string& extension, const std::string& utf8Line) {
    std::vector<std::string>& lines = files_[extension];
    lines.push_back(utf8Line);
    return static_cast<int64_t>(lines.size());
  }
  std::vector<std::string>& Lines(const std::string& extension) { return files_[extension]; }

  int64_t AddPoint(const std::string& name, Place place) {
    places_[name] = place;
    return Add(".pnt", name + "," + Metres(place.y) + "," + Metres(place.x) + ",10.00,1,2,3,202104,2,2,");
  }

  // A parcel line with its map numbers; gives the parcel line's number.
  int64_t AddParcel(const std::vector<std::string>& key, const std::string& landCategory,
                    const std::string& area, const std::vector<std::string>& mapNumbers) {
    const int64_t line =
        Add(".atr", key[0] + "," + key[1] + ",本町,宮前," + key[2] + ",3,2,1,202104,202110," + landCategory +
                        "," + area + ",0000101,ﾔﾏﾀﾞ ﾀﾛｳ,山田　太郎,190-0001," +
                        "東京都見本市本町一丁目,0,0,6," + std::to_string(mapNumbers.size()));
    for (const std::string& number : mapNumbers) Add(".atr", number);
    parcelLines_.emplace(KeyText(key), line);
    return line;
  }

  // A figure whose ring is closed by repeating its first point; gives the header's line.
  int64_t AddFigure(const std::vector<std::string>& key, const std::vector<std::string>& ring) {
    std::vector<std::string> records = ring;
    records.push_back(ring.front());
    return AddFigureRecords(key, records);
  }
  // A figure of exactly these vertex records, the last one closing it.
  int64_t AddFigureRecords(const std::vector<std::string>& key, const std::vector<std::string>& records) {
    const int64_t line =
        Add(".pol", key[0] + "," + key[1] + ",本町,宮前," + key[2] + "," + std::to_string(records.size()));
    for (size_t i = 0; i < records.size(); ++i)
      Add(".pol", i + 1 < records.size() ? records[i] + ",1" : records[i]);
    figureLines_.emplace(KeyText(key), line);
    return line;
  }

  // Gives the first figure of a key another ring (closed on its first point);
  // the lines of later figures move, so their FigureLine is stale after it.
  void SetFigureRing(const std::vector<std::string>& key, const std::vector<std::string>& ring) {
    std::vector<std::string>& lines = Lines(".pol");
    const auto header = static_cast<size_t>(FigureLine(key) - 1);
    std::vector<std::string> fields = Split(lines[header]);
    const size_t records = std::stoul(fields.back());
    fields.back() = std::to_string(ring.size() + 1);
    lines[header] = Join(fields);
    lines.erase(lines.begin() + static_cast<long>(header + 1),
                lines.begin() + static_cast<long>(header + 1 + records));
    std::vector<std::string> vertices;
    for (const std::string& name : ring) vertices.push_back(name + ",1");
    vertices.push_back(ring.front());
    lines.insert(lines.begin() + static_cast<long>(header + 1), vertices.begin(), vertices.end());
  }

  // Sets a field of a parcel line, counted from 1 (12 地積, 18 共有者情報の有無).
  void SetParcelField(const std::vector<std::string>& key, size_t field, const std::string& value) {
    std::string& line = Lines(".atr")[static_cast<size_t>(parcelLines_.at(KeyText(key)) - 1)];
    std::vector<std::string> fields = Split(line);
    fields[field - 1] = value;
    line = Join(fields);
  }

  // A co-owner group with one owner line per share (numerator, denominator); gives the group's line.
  int64_t AddCoOwners(const std::vector<std::string>& key,
                      const std::vector<std::pair<std::string, std::string>>& shares) {
    const int64_t line =
        Add(".cos", key[0] + "," + key[1] + ",本町,宮前," + key[2] + "," + std::to_string(shares.size()));
    for (const auto& [numerator, denominator] : shares) {
      Add(".cos", "0000102,ｻﾄｳ,佐藤　花子,190-0002,東京都見本市本町二丁目," + numerator + "," + denominator);
    }
    return line;
  }

  // An undetermined parcel (its provisional key) with constituents in the same 大字 and 小字; gives its line.
  int64_t AddUndetermined(const std::vector<std::string>& key, const std::vector<std::string>& lots) {
    const int64_t line =
        Add(".und", key[0] + "," + key[1] + "," + key[2] + "," + std::to_string(lots.size()));
    for (const std::string& lot : lots) {
      Add(".und", key[0] + "," + key[1] + ",本町,宮前," + lot +
                      ",3,202104,1,,0000111,ﾖｼﾀﾞ,吉田　恵子,252-0101,神奈川県見本台市,0");
    }
    return line;
  }

  // The 地積 land registration writes for the ring of named points: cut to
  // hundredths for 宅地 and for up to 10 ㎡, else to whole square metres.
  std::string AreaOf(const std::vector<std::string>& ring, int landCategory) const {
    int64_t twice = 0;
    for (size_t i = 0; i < ring.size(); ++i) {
      const Place& a = places_.at(ring[i]);
      const Place& b = places_.at(ring[(i + 1) % ring.size()]);
      twice += a.x * b.y - b.x * a.y;
    }
    const int64_t squareMillimetres = std::llabs(twice) / 2;
    if (landCategory == 3 || landCategory == 5 || squareMillimetres <= 10'000'000) {
      const int64_t hundredths = squareMillimetres / 10'000;
      const std::string cents = std::to_string(hundredths % 100);
      return std::to_string(hundredths / 100) + "." + (cents.size() < 2 ? "0" : "") + cents;
    }
    return std::to_string(squareMillimetres / 1'000'000);
  }

  Place PlaceOf(const std::string& name) const { return places_.at(name); }
  int64_t ParcelLine(const std::vector<std::string>& key) const { return parcelLines_.at(KeyText(key)); }
  // The header line of the first figure of a key.
  int64_t FigureLine(const std::vector<std::string>& key) const { return figureLines_.at(KeyText(key)); }
  int64_t SheetLine() const { return sheetLine_; }

  // Writes <base>.hed and the rest into the folder (files without lines are left out).
  void Write(const std::filesystem::path& folder, const std::string& base) const {
    for (const auto& [extension, lines] : files_) {
      if (!lines.empty()) WriteFile(folder / (base + extension), CrLfLines(lines));
    }
  }

  static std::string Metres(int64_t milli) {
    const int64_t magnitude = std::llabs(milli);
    std::string decimals = std::to_string(magnitude % 1000);
    decimals.insert(0, 3 - decimals.size(), '0');
    return (milli < 0 ? "-" : "") + std::to_string(magnitude / 1000) + "." + decimals;
  }

  // A map sheet line whose frame holds the whole grid and its surroundings.
  static std::string SheetLine(const std::string& number) {
    const std::string south = Metres(kNorth - 100'000);
    const std::string north = Metres(kNorth + 150'000);
    const std::string west = Metres(kEast - 100'000);
    const std::string east = Metres(kEast + 300'000);
    return number + ",500," + south + "," + west + "," + north + "," + west + "," + north + "," + east + "," +
           south + "," + east + ",見本市,1,1,202104,202110,,,,,,,,,,,,,,";
  }

 private:
  static std::string KeyText(const std::vector<std::string>& key) {
    return key[0] + "," + key[1] + "," + key[2];
  }
  static std::vector<std::string> Split(const std::string& line) {
    std::vector<std::string> fields;
    size_t start = 0;
    for (size_t comma; (comma = line.find(',', start)) != std::string::npos; start = comma + 1) {
      fields.push_back(line.substr(start, comma - start));
    }
    fields.push_back(line.substr(start));
    return fields;
  }
  static std::string Join(const std::vector<std::string>& fields) {
    std::string line;
    for (size_t i = 0; i < fields.size(); ++i) line += (i > 0 ? "," : "") + fields[i];
    return line;
  }

  std::map<std::string, std::vector<std::string>> files_;
  std::map<std::string, Place> places_;
  std::map<std::string, int64_t> parcelLines_;  // of the first record of each key
  std::map<std::string, int64_t> figureLines_;
  int64_t sheetLine_ = 0;
};

}  // namespace velmaran::testing
