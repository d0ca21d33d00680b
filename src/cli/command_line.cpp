/*
 * Parses the command line into Options, checking which options go together for each mode, then
 * runs one of three modes: a single conversion, a check only, or a comparison of two deliveries.
 * Each runner loads its settings with LoadStyles and prints their warnings before doing any work.
 * TerminalProgress sends progress lines to err and copies each warning into a vector owned by the
 * caller. For a conversion that vector is outcome.warnings, so the report of a run keeps its
 * warnings even when the run stops with an error.
 */
#include "cli/command_line.h"

#include <charconv>
#include <cstdio>

#include "app/conversion_run.h"
#include "app/data_set_check.h"
#include "app/delivery_comparison.h"
#include "app/settings.h"
#include "compare/comparison_report.h"
#include "platform/file.h"
#include "platform/file_system.h"
#include "report/console_summary.h"
#include "report/report_file.h"
#include "run/progress.h"
#include "run/session.h"
#include "toolkit/cp932.h"
#include "toolkit/display_text.h"
#include "toolkit/io_error.h"

namespace velmaran::cli {
namespace {

// Progress lines to the terminal, in UTF-8, as they happen; text of the data
// in them shows its control characters written out. Warnings begin with
// "警告: " and are printed also when quiet.
class TerminalProgress : public run::Progress {
 public:
  // `warnings` is kept by reference, so the vector must outlive this object; RunFromOptions passes
  // the caller's outcome.warnings.
  TerminalProgress(std::ostream& err, bool quiet, bool timings, std::vector<toolkit::UserText>& warnings)
      : err_(err), quiet_(quiet), timings_(timings), warnings_(warnings) {}
  // A terminal cannot rewrite a printed line, so a replaced first line is printed as a new line,
  // the same as an added one.
  void ReplaceFirstLine(const toolkit::UserText& text) override { PrintStep(text); }
  void AddLine(const toolkit::UserText& text) override { PrintStep(text); }
  // Recorded before printing and printed even when quiet, so neither the worker report nor the
  // user loses a warning.
  void AddWarning(const toolkit::UserText& text) override {
    warnings_.push_back(text);
    err_ << run::kWarningMark << text.DisplayUtf8() << '\n' << std::flush;
  }
  void SetBusy(bool) override {}
  // Printed only with --timings, and not held back by quiet.
  void StepTimed(const toolkit::UserText& text, const run::StepTiming& timing) override {
    if (!timings_) return;
    char figure[80];
    // Fixed widths keep the columns aligned: 1.5 seconds gives "   1.500". The record count is
    // cast so that it matches %llu on every platform.
    std::snprintf(figure, sizeof figure, "%8.3f 秒 %8.3f 秒 CPU %9llu 件  ", timing.wallSeconds,
                  timing.cpuSeconds, static_cast<unsigned long long>(timing.records));
    err_ << "時間 " << figure << text.DisplayUtf8() << '\n' << std::flush;
  }

 private:
  // The only path for ordinary progress lines, so quiet silences all of them and nothing else.
  void PrintStep(const toolkit::UserText& text) {
    if (quiet_) return;
    err_ << text.DisplayUtf8() << '\n' << std::flush;
  }
  std::ostream& err_;
  bool quiet_;
  bool timings_;
  std::vector<toolkit::UserText>& warnings_;  // every warning
};

}  // namespace

std::string UsageText() {
  return "使い方: velmaran-convert [--settings FILE] [--quiet] [--timings] HEDFILE [WORKSPACE]\n"
         "        velmaran-convert [--settings FILE] [--quiet] [--jobs N] --batch OUTDIR\n"
         "                         [--batch-list LISTFILE] [HEDFILE...]\n"
         "        velmaran-convert [--quiet] --check HEDFILE [--report FILE]\n"
         "        velmaran-convert [--quiet] --compare OLD.hed NEW.hed [--report FILE]\n"
         "                         [--requested FILE.csv] [--force]\n"
         "        velmaran-convert --help | --version\n"
         "\n"
         "地籍フォーマット２０００のデータ（地区別情報ファイル HEDFILE と、そのそばにある同じ名前の\n"
         ".tcp .pnt .atr .pol .cos .und .lin .map ファイル）を MapInfo の MIF/MID ファイルに変換して\n"
         "WORKSPACE のフォルダに書き、それらを開くワークスペース WORKSPACE（拡張子 .wor）を書きます。\n"
         "WORKSPACE を省くと、HEDFILE と同じフォルダの同じ名前（拡張子 .wor）にします。\n"
         "拡張子の大文字・小文字は問いません。変換のたびにデータを検査し、見つかったことを\n"
         "ワークスペースのそばの <名前>Check.csv と点レイヤ <名前>Check.mif/.mid に書きます。\n"
         "\n"
         "  --settings FILE  シンボルと線の色を FILE から読みます（既定はプログラムの設定ファイル\n"
         "                   velmaran.Ini。README.ja.md を見てください）\n"
         "  --quiet          進み具合を表示しません（警告とエラーは表示します）\n"
         "  --timings        各段階の時間、CPU 時間、読んだレコード数を表示します\n"
         "  --batch OUTDIR   HEDFILE ごとに OUTDIR/<名前>.wor とそのレイヤを書きます。地区ごとに\n"
         "                   別のプロセスで変換し、最後にまとめを表示します\n"
         "  --batch-list LISTFILE  LISTFILE に 1 行に 1 つずつ書かれた地区別情報ファイルも変換します\n"
         "  --jobs N         同時に N 地区を変換します（既定: プロセッサのコア数）\n"
         "  --check          HEDFILE のデータを検査だけします（レイヤは書きません）。見つかったことを\n"
         "                   1 行に 1 つずつ、続いて項目と重要度ごとの件数を表示します\n"
         "  --report FILE    --check で、見つかったことを FILE に書きます。形式は拡張子で決まります\n"
         "                   （.csv .json .html .htm .xlsx）。そばに点レイヤ <名前>Check.mif/.mid も書きます。\n"
         "                   --compare では、変わったことを FILE に書きます\n"
         "  --compare        先の納品 OLD.hed と直した納品 NEW.hed を比べ、変わったことを 1 行に 1 つ\n"
         "                   ずつ、続いて種別ごとの件数を表示します\n"
         "  --requested FILE.csv  --compare で、補正指示（検査結果の CSV）のそれぞれが直ったかと、\n"
         "                   指示にない変更（依頼外の変更）を示します\n"
         "  --force          --compare で、市区町村コードか座標系の違う地区どうしも比べます\n"
         "  --worker-report FILE  変換の結果（変換したか、警告、検査の件数、止まった理由）を FILE に\n"
         "                   書きます。--batch が地区ごとのプロセスに使います\n"
         "  --output-encoding utf-8  パイプとファイルへの出力を UTF-8 にします（Windows の既定は\n"
         "                   Shift-JIS と CR LF。コンソールにはいつもそのまま表示します）\n"
         "  --help、/?       この説明を表示します\n"
         "  --version        版を表示します\n"
         "\n"
         "終了コード: 0 変換しました（--check: エラーはありません）。1 エラーで止まりました（--batch\n"
         "では、失敗した地区があります。--check では、検査できませんでした）。2 引数が正しくありません。\n"
         "3 --check でエラーが見つかりました。4 --compare で変わったことがありました（0 は変わりなし、\n"
         "1 は比べられませんでした）。\n";
}

namespace {

// from_chars takes no sign, space or trailing text, and fails on a value too big for unsigned.
// "4x", "+4", "-1" and "0" all give a usage error.
unsigned ParseJobs(const std::string& text) {
  unsigned jobs = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), jobs);
  if (error != std::errc() || end != text.data() + text.size() || jobs == 0) {
    throw UsageError("--jobs には 1 以上の整数を指定してください: " + text);
  }
  return jobs;
}

}  // namespace

// The options are read in any order and the positional names are only collected. The mode is then
// chosen in a fixed order (compare, check, batch, single conversion), and each mode rejects the
// options of the others.
Options ParseArguments(const std::vector<std::string>& arguments) {
  Options options;
  std::vector<std::string> positional;
  bool jobsGiven = false;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    // An option with a value: "--name VALUE" or "--name=VALUE".
    auto valueOf = [&](std::string_view name, std::string_view what, std::string& value) {
      if (argument == name) {
        if (i + 1 >= arguments.size())
          throw UsageError(std::string(name) + " には" + std::string(what) + "が要ります");
        // Advancing `i` here keeps the outer loop from reading the value as an argument of its
        // own.
        value = arguments[++i];
        return true;
      }
      if (argument.size() > name.size() && argument.compare(0, name.size(), name) == 0 &&
          argument[name.size()] == '=') {
        value = argument.substr(name.size() + 1);
        return true;
      }
      return false;
    };
    // Reset for each argument, so a repeated --jobs or --output-encoding is parsed anew and the
    // last one wins.
    std::string jobs;
    std::string encoding;
    if (argument == "--help" || argument == "-h" || argument == "/?") {
      options.help = true;
    } else if (argument == "--version") {
      options.version = true;
    } else if (argument == "--quiet" || argument == "-q") {
      options.quiet = true;
    } else if (argument == "--timings") {
      options.timings = true;
    } else if (argument == "--check") {
      options.check = true;
    } else if (argument == "--compare") {
      options.compare = true;
    } else if (argument == "--force") {
      options.force = true;
    } else if (valueOf("--settings", "ファイル名", options.settingsFile) ||
               valueOf("--worker-report", "ファイル名", options.workerReport) ||
               valueOf("--batch-list", "ファイル名", options.batchListFile) ||
               valueOf("--report", "ファイル名", options.reportFile) ||
               valueOf("--requested", "ファイル名", options.requestedFile)) {
    } else if (valueOf("--batch", "フォルダ名", options.batchFolder)) {
      // "--batch=" or an empty argument after --batch would otherwise leave the batch mode off,
      // since Batch() cannot tell it from no folder.
      if (options.batchFolder.empty()) throw UsageError("--batch にはフォルダ名が要ります");
    } else if (valueOf("--output-encoding", "文字コード名", encoding)) {
      const auto named = toolkit::OutputEncodingNamed(encoding);
      if (!named) throw UsageError("--output-encoding は utf-8 か cp932 です: " + encoding);
      options.outputEncoding = *named;
    } else if (valueOf("--jobs", "数", jobs)) {
      options.jobs = ParseJobs(jobs);
      jobsGiven = true;
    } else if (argument == "--") {
      positional.insert(positional.end(), arguments.begin() + static_cast<long>(i) + 1, arguments.end());
      break;
    } else if (argument.size() > 1 && argument[0] == '-') {
      throw UsageError("知らないオプションです: " + argument);
    } else {
      positional.push_back(argument);
    }
  }
  // Help and version skip every check below, so "--help --check" without a HEDFILE is still
  // accepted.
  if (options.help || options.version) return options;
  // A worker report belongs to a single conversion only. RunFromOptions is the runner that fills
  // it.
  if (!options.workerReport.empty() && (options.check || options.compare || options.Batch()))
    throw UsageError("--worker-report は 1 地区の変換のためのもので、--check や --batch とは使えません");
  if (options.compare) {
    if (options.check) throw UsageError("--compare と --check は一緒に使えません");
    if (options.Batch())
      throw UsageError("--compare は 2 つの納品を比べるためのもので、--batch とは使えません");
    if (options.timings) throw UsageError("--timings は変換のためのもので、--compare とは使えません");
    if (positional.size() < 2) throw UsageError("--compare には OLD.hed と NEW.hed が要ります");
    if (positional.size() > 2) throw UsageError("引数が多すぎます: " + positional[2]);
    // The format is chosen from the extension, so a name with any other ending is refused here,
    // before any data is read.
    if (!options.reportFile.empty() && !report::ReportFormatOf(options.reportFile))
      throw UsageError("--report のファイル名は .csv .json .html .htm .xlsx のどれかで終わります: " +
                       options.reportFile);
    options.oldHeaderFile = positional[0];
    options.newHeaderFile = positional[1];
    return options;
  }
  if (!options.requestedFile.empty()) throw UsageError("--requested は --compare と使います");
  if (options.force) throw UsageError("--force は --compare と使います");
  if (options.check) {
    if (options.Batch()) throw UsageError("--check は 1 地区の検査のためのもので、--batch とは使えません");
    if (options.timings) throw UsageError("--timings は変換のためのもので、--check とは使えません");
    if (positional.empty()) throw UsageError("--check には HEDFILE が要ります");
    if (positional.size() > 1) throw UsageError("引数が多すぎます: " + positional[1]);
    if (!options.reportFile.empty() && !report::ReportFormatOf(options.reportFile))
      throw UsageError("--report のファイル名は .csv .json .html .htm .xlsx のどれかで終わります: " +
                       options.reportFile);
    options.headerFile = positional[0];
    return options;
  }
  if (!options.reportFile.empty()) throw UsageError("--report は --check か --compare と使います");
  if (options.Batch()) {
    if (options.timings) throw UsageError("--timings は 1 地区の変換のためのもので、--batch とは使えません");
    // A batch may come from the list file alone; the list is read later, when the batch runs.
    if (positional.empty() && options.batchListFile.empty()) {
      throw UsageError("--batch には HEDFILE か --batch-list が要ります");
    }
    options.headerFiles = std::move(positional);
    return options;
  }
  if (!options.batchListFile.empty()) throw UsageError("--batch-list は --batch と使います");
  // A flag is used because options.jobs cannot show whether --jobs was given.
  if (jobsGiven) throw UsageError("--jobs は --batch と使います");
  if (positional.empty()) throw UsageError("HEDFILE と WORKSPACE を指定してください");
  if (positional.size() > 2) throw UsageError("引数が多すぎます: " + positional[2]);
  options.headerFile = positional[0];
  // A header file alone (dropped on the program, or opened with it):
  // converted into the workspace of its name beside it.
  options.workspace = positional.size() == 2 ? positional[1] : platform::RemoveExtensionOfPath(positional[0]);
  // Marks a run whose workspace was derived, not named.
  options.headerAlone = positional.size() == 1;
  return options;
}

// The file is opened only to see that it can be read. Failure is a UsageError, an argument
// mistake, rather than a silent return to the defaults.
void CheckSettingsFile(const Options& options) {
  if (options.settingsFile.empty()) return;
  platform::File file;
  platform::SystemError error;
  // Named on purpose: a file that is not there is a mistake, not a wish for the defaults.
  if (!file.OpenForReading(options.settingsFile, error)) {
    throw UsageError("--settings のファイルを読めません: " + options.settingsFile + ": " +
                     toolkit::Cp932ToUtf8Lossy(toolkit::IoReason(error).Bytes()));
  }
}

// The styles: from --settings, else from the program's own settings file;
// a missing program settings file gives the built-in defaults.
app::LoadedSettings LoadStyles(const Options& options) {
  if (!options.settingsFile.empty())
    return app::LoadNamedSettingsFile(toolkit::Cp932FileName(options.settingsFile));
  const std::string file = app::ProgramSettingsFile();
  // Without a program settings file the built-in defaults apply, and no warning is given.
  if (file.empty()) return {};
  // A program path that code page 932 cannot hold also gives the defaults, with no warning.
  auto settings = toolkit::TryUtf8ToCp932(file);
  return settings ? app::LoadSettings(*settings) : app::LoadedSettings{};
}

// Each line is prefixed with the program's name, since these warnings come before any progress
// line.
void PrintSettingsWarnings(const app::LoadedSettings& settings, std::ostream& err) {
  for (const toolkit::UserText& warning : settings.warnings) {
    err << "velmaran-convert: " << run::kWarningMark << warning.DisplayUtf8() << '\n';
  }
  err << std::flush;
}

// `converted` is set only after RunConversion returns. If it throws, outcome keeps the warnings
// gathered so far with converted still false, and a batch reads that as a failed district.
void RunFromOptions(const Options& options, std::ostream& err, WorkerReport& outcome) {
  run::Session session;
  const app::LoadedSettings settings = LoadStyles(options);
  PrintSettingsWarnings(settings, err);
  session.styles = settings.styles;
  TerminalProgress progress(err, options.quiet, options.timings, outcome.warnings);
  outcome.checked =
      app::RunConversion(session, toolkit::Cp932FileName(options.headerFile),
                         toolkit::Cp932FileName(options.workspace), progress, settings.checkRules);
  outcome.converted = true;
}

// Returns true when the check found errors. Without a report file every finding is printed, and
// the summary is printed even when quiet. With a report file the findings go only to the file, and
// quiet also drops the summary.
bool RunCheckFromOptions(const Options& options, std::ostream& out, std::ostream& err) {
  const std::string reportName =
      options.reportFile.empty() ? std::string() : toolkit::Cp932FileName(options.reportFile);
  // The thresholds of the [検査] section; a bad value there is a warning.
  const app::LoadedSettings settings = LoadStyles(options);
  PrintSettingsWarnings(settings, err);
  const check::CheckResult result = app::CheckHeaderFile(toolkit::Cp932FileName(options.headerFile),
                                                         reportName, nullptr, settings.checkRules);
  if (reportName.empty()) {
    for (const check::Finding& finding : result.findings)
      out << toolkit::Cp932ToUtf8Lossy(report::FindingLine(finding)) << '\n';
  }
  if (reportName.empty() || !options.quiet) {
    for (const std::string& line : report::SummaryLines(result.findings, result.totals))
      out << toolkit::Cp932ToUtf8Lossy(line) << '\n';
  }
  out << std::flush;
  return result.errors > 0;
}

}  // namespace velmaran::cli

namespace velmaran::cli {

// Returns true when the deliveries differ in data. Printing follows the rule of
// RunCheckFromOptions: changes only without a report file, and the summary unless a report file is
// written while quiet.
bool RunCompareFromOptions(const Options& options, std::ostream& out) {
  app::DeliveryComparisonFiles files;
  files.oldHeader = toolkit::Cp932FileName(options.oldHeaderFile);
  files.newHeader = toolkit::Cp932FileName(options.newHeaderFile);
  if (!options.reportFile.empty()) files.reportName = toolkit::Cp932FileName(options.reportFile);
  if (!options.requestedFile.empty()) files.requestedFile = toolkit::Cp932FileName(options.requestedFile);
  files.force = options.force;
  compare::Comparison comparison;
  try {
    comparison = app::CompareHeaderFiles(files);
  } catch (const compare::DifferentDistricts& error) {
    // Districts of a different municipality code or coordinate system become a run error whose
    // message tells the user how to compare them anyway.
    throw toolkit::RunError(error.Message() +
                            toolkit::UserText::FromUtf8("。それでも比べるときは --force を付けてください"));
  }
  if (files.reportName.empty()) {
    for (const compare::Change& change : comparison.changes)
      out << toolkit::Cp932ToUtf8Lossy(compare::ChangeLine(change, comparison)) << '\n';
  }
  if (files.reportName.empty() || !options.quiet) {
    for (const std::string& line : compare::ComparisonSummaryLines(comparison))
      out << toolkit::Cp932ToUtf8Lossy(line) << '\n';
  }
  out << std::flush;
  return comparison.dataChanges > 0;
}

}  // namespace velmaran::cli
