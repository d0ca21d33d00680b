/*
 * Writes and reads the worker-report text laid out in worker_report.h. WorkerReportText builds it
 * with AppendEscaped, and WriteWorkerReport replaces the file in one step. ReadWorkerReport reads
 * at most kLargestReport bytes and hands them to ParseWorkerReport, which refuses any line or
 * combination of lines the form does not allow.
 */
#include "cli/worker_report.h"

#include <charconv>

#include "platform/file.h"
#include "platform/file_system.h"

namespace velmaran::cli {
namespace {

// ParseWorkerReport refuses any other first line, so a report of another form number is never
// read.
constexpr std::string_view kFirstLine = "velmaran-worker-report 2";
// Far more than the warnings of any run (each kind of warning is one line).
constexpr uint64_t kLargestReport = uint64_t{4} << 20;

void AppendEscaped(std::string& out, std::string_view text) {
  for (char c : text) {
    if (c == '\\') out += "\\\\";
    else if (c == '\n') out += "\\n";
    else if (c == '\r') out += "\\r";
    else out.push_back(c);
  }
}

std::optional<std::string> Unescaped(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      out.push_back(text[i]);
      continue;
    }
    // A lone backslash at the end, or any escape but \\, \n and \r, makes the whole report
    // unreadable.
    if (++i == text.size()) return std::nullopt;
    switch (text[i]) {
      case '\\': out.push_back('\\'); break;
      case 'n': out.push_back('\n'); break;
      case 'r': out.push_back('\r'); break;
      default: return std::nullopt;
    }
  }
  return out;
}

// Reads one count up to the next space and moves rest past it, or to empty after the last field.
// from_chars refuses an empty field, a plus sign or an int64_t overflow; the stop test refuses
// trailing characters, and negatives are refused too.
bool ReadCount(std::string_view& rest, int64_t& count) {
  const size_t end = rest.find(' ');
  const std::string_view digits = rest.substr(0, end);
  const auto [stop, error] = std::from_chars(digits.data(), digits.data() + digits.size(), count);
  if (error != std::errc() || stop != digits.data() + digits.size() || count < 0) return false;
  rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
  return true;
}

}  // namespace

std::string WorkerReportText(const WorkerReport& report) {
  std::string text(kFirstLine);
  text += report.converted ? "\nconverted\n" : "\nstopped\n";
  // Only a converted report carries counts, and only a stopped one a message; ParseWorkerReport
  // insists on exactly that.
  if (report.converted) {
    text += "check " + std::to_string(report.checked.errors) + ' ' + std::to_string(report.checked.warnings) +
            ' ' + std::to_string(report.checked.infos) + '\n';
  }
  for (const toolkit::UserText& warning : report.warnings) {
    text += "warning ";
    AppendEscaped(text, warning.Bytes());
    text += '\n';
  }
  if (!report.converted) {
    text += "message ";
    AppendEscaped(text, report.message.Bytes());
    text += '\n';
  }
  return text;
}

std::optional<WorkerReport> ParseWorkerReport(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    // Text whose last line has no line feed is refused; empty text yields no lines and is refused
    // below.
    if (end == std::string_view::npos) return std::nullopt;  // every line ends
    lines.push_back(text.substr(0, end));
    text.remove_prefix(end + 1);
  }
  if (lines.size() < 2 || lines[0] != kFirstLine) return std::nullopt;
  WorkerReport report;
  if (lines[1] == "converted") report.converted = true;
  else if (lines[1] != "stopped") return std::nullopt;
  bool counted = false;
  bool told = false;
  // Lines after the second may come in any order. check and message are each taken at most once,
  // and warnings keep their order.
  for (size_t i = 2; i < lines.size(); ++i) {
    const std::string_view line = lines[i];
    const size_t blank = line.find(' ');
    const std::string_view key = line.substr(0, blank);
    std::string_view rest = blank == std::string_view::npos ? std::string_view() : line.substr(blank + 1);
    if (key == "check" && report.converted && !counted) {
      if (!ReadCount(rest, report.checked.errors) || !ReadCount(rest, report.checked.warnings) ||
          !ReadCount(rest, report.checked.infos) || !rest.empty())
        return std::nullopt;
      counted = true;
    } else if (key == "warning" && blank != std::string_view::npos) {
      auto warning = Unescaped(rest);
      if (!warning) return std::nullopt;
      report.warnings.push_back(toolkit::UserText::FromCp932(*warning));
    } else if (key == "message" && !report.converted && !told && blank != std::string_view::npos) {
      auto message = Unescaped(rest);
      if (!message) return std::nullopt;
      report.message = toolkit::UserText::FromCp932(*message);
      told = true;
    } else {
      return std::nullopt;
    }
  }
  // A converted report must have had its check line and no message, and a stopped one must have
  // had its message.
  if (report.converted != counted || report.converted == told) return std::nullopt;
  return report;
}

bool WriteWorkerReport(const std::string& utf8Path, const WorkerReport& report) {
  platform::SystemError error;
  return platform::ReplaceFileContents(utf8Path, WorkerReportText(report), error);
}

std::optional<WorkerReport> ReadWorkerReport(const std::string& utf8Path) {
  platform::File file;
  platform::SystemError error;
  // The size is checked at open and again while reading, so a file that grows meanwhile still
  // stops at kLargestReport.
  if (!file.OpenForReading(utf8Path, error) || file.SizeAtOpen() > kLargestReport) return std::nullopt;
  std::string text;
  char block[4096];
  // Read gives 0 at the end; a negative count ends the read with nullopt.
  for (int64_t got; (got = file.Read(block, sizeof block, error)) != 0;) {
    if (got < 0 || text.size() + static_cast<uint64_t>(got) > kLargestReport) return std::nullopt;
    text.append(block, static_cast<size_t>(got));
  }
  return ParseWorkerReport(text);
}

}  // namespace velmaran::cli
