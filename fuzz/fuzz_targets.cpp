#include "fuzz_targets.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/conversion_run.h"
#include "app/data_set_check.h"
#include "check/check_data_set.h"
#include "output_check.h"
#include "run/progress.h"
#include "run/session.h"
#include "toolkit/run_error.h"

namespace velmaran::fuzz {
namespace {

namespace fs = std::filesystem;

constexpr std::array<std::string_view, 9> kExtensions = {".hed", ".tcp", ".pnt", ".atr", ".pol",
                                                         ".cos", ".und", ".lin", ".map"};

std::string ReadWhole(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteWhole(const fs::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

// The sample district's files by extension, read once.
const std::map<std::string_view, std::string>& Sample() {
  static const std::map<std::string_view, std::string> files = [] {
    std::map<std::string_view, std::string> read;
    for (std::string_view extension : kExtensions) {
      read[extension] = ReadWhole(fs::path(VELMARAN_SAMPLE_DIR) / ("MIHON" + std::string(extension)));
    }
    return read;
  }();
  return files;
}

// The folder the data set D.* and the output folder out/ live in, made once
// per process and removed when it ends.
class WorkFolder {
 public:
  WorkFolder() {
    std::random_device random;
    for (int attempt = 0; attempt < 100 && path_.empty(); ++attempt) {
      const fs::path candidate = fs::temp_directory_path() / ("velmaran-fuzz-" + std::to_string(random()));
      // False when it exists already: another name is tried.
      if (fs::create_directory(candidate)) path_ = candidate;
    }
    if (path_.empty()) throw std::runtime_error("cannot make a temporary folder");
    fs::create_directory(path_ / "out");
  }
  ~WorkFolder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  WorkFolder(const WorkFolder&) = delete;
  WorkFolder& operator=(const WorkFolder&) = delete;

  fs::path Input(std::string_view extension) const { return path_ / ("D" + std::string(extension)); }

  // Makes the data set exactly these files: the others are removed.
  void WriteDataSet(const std::map<std::string_view, std::string_view>& files) const {
    for (std::string_view extension : kExtensions) {
      auto file = files.find(extension);
      if (file == files.end()) {
        fs::remove(Input(extension));
      } else {
        WriteWhole(Input(extension), file->second);
      }
    }
  }

  // Every conversion checks the data set as well, writing the findings as a
  // CSV report and a point layer; this writes the HTML report, which quotes
  // the input and draws the figures. Only a failed read or write may stop it.
  void CheckWithReport() const {
    try {
      app::CheckHeaderFile(Input(".hed").string(), (path_ / "out" / "D.html").string());
    } catch (const toolkit::RunError&) {
    }
  }

  // Converts, and checks what a reader finds in the output folder: a stop
  // with a RunError is a right answer to bad input, output that a reader
  // takes for something else (a row that swallows the next, a name that ends
  // its place in the workspace, a part of a file) is a fault.
  void Convert() const {
    run::Session session;
    run::SilentProgress progress;
    try {
      app::RunConversion(session, Input(".hed").string(), (path_ / "out" / "w").string(), progress);
    } catch (const toolkit::RunError&) {
    }
    const std::vector<std::string> faults = OutputFaults(path_ / "out");
    if (!faults.empty())
      throw std::logic_error("the output is not what a reader takes it for: " + faults.front());
  }

 private:
  fs::path path_;
};

WorkFolder& Folder() {
  static WorkFolder folder;
  return folder;
}

std::string_view AsText(std::span<const uint8_t> bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// A target that fuzzes one file: the sample's files it is joined with stay
// fixed; they are written when the process switches to this target.
struct OneFileTarget {
  std::string_view extension;
  std::array<std::string_view, 4> companions;  // empty entries unused
};

// The target whose companions the folder holds; null after "dataset".
const OneFileTarget* companionsWritten = nullptr;

void RunOneFile(const OneFileTarget& target, std::span<const uint8_t> bytes) {
  const WorkFolder& folder = Folder();
  if (companionsWritten != &target) {
    std::map<std::string_view, std::string_view> files;
    for (std::string_view extension : target.companions) {
      if (!extension.empty()) files[extension] = Sample().at(extension);
    }
    files[target.extension] = {};
    folder.WriteDataSet(files);
    companionsWritten = &target;
  }
  WriteWhole(folder.Input(target.extension), AsText(bytes));
  folder.Convert();
}

// The header gives the coordinate system every geometry layer declares, and
// without it no run begins; the points, parcels and figures are joined with
// each other by name and key.
constexpr OneFileTarget kHed = {".hed", {}};
constexpr OneFileTarget kTcp = {".tcp", {".hed"}};
constexpr OneFileTarget kPnt = {".pnt", {".hed", ".pol", ".lin", ".atr"}};
constexpr OneFileTarget kAtr = {".atr", {".hed", ".pnt", ".pol"}};
constexpr OneFileTarget kPol = {".pol", {".hed", ".pnt", ".atr"}};
constexpr OneFileTarget kCos = {".cos", {".hed"}};
constexpr OneFileTarget kUnd = {".und", {".hed"}};
constexpr OneFileTarget kLin = {".lin", {".hed", ".pnt"}};
constexpr OneFileTarget kMap = {".map", {".hed"}};

void RunDataSet(std::span<const uint8_t> bytes) {
  std::string_view rest = AsText(bytes);
  std::map<std::string_view, std::string_view> files;
  for (std::string_view extension : kExtensions) {
    const size_t cut = rest.find(kFileSeparator);
    files[extension] = rest.substr(0, cut);
    if (cut == std::string_view::npos) break;
    rest.remove_prefix(cut + kFileSeparator.size());
  }
  companionsWritten = nullptr;
  Folder().WriteDataSet(files);
  Folder().Convert();
  Folder().CheckWithReport();
}

constexpr FuzzTarget kTargets[] = {
    {"hed", [](std::span<const uint8_t> bytes) { RunOneFile(kHed, bytes); }},
    {"tcp", [](std::span<const uint8_t> bytes) { RunOneFile(kTcp, bytes); }},
    {"pnt", [](std::span<const uint8_t> bytes) { RunOneFile(kPnt, bytes); }},
    {"atr", [](std::span<const uint8_t> bytes) { RunOneFile(kAtr, bytes); }},
    {"pol", [](std::span<const uint8_t> bytes) { RunOneFile(kPol, bytes); }},
    {"cos", [](std::span<const uint8_t> bytes) { RunOneFile(kCos, bytes); }},
    {"und", [](std::span<const uint8_t> bytes) { RunOneFile(kUnd, bytes); }},
    {"lin", [](std::span<const uint8_t> bytes) { RunOneFile(kLin, bytes); }},
    {"map", [](std::span<const uint8_t> bytes) { RunOneFile(kMap, bytes); }},
    {"dataset", RunDataSet},
};

}  // namespace

std::span<const FuzzTarget> FuzzTargets() { return kTargets; }

const FuzzTarget* FindFuzzTarget(std::string_view name) {
  for (const FuzzTarget& target : kTargets) {
    if (target.name == name) return &target;
  }
  return nullptr;
}

}  // namespace velmaran::fuzz
