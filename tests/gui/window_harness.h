#pragma once
// A window under test: its dialogs answer from a script, its messages are
// recorded instead of shown, and its runs are counted (and may be watched).
#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "app/conversion_run.h"
#include "gui/velmaran_window.h"

namespace velmaran::testing {

class ScriptedDialog : public gui::FileDialog {
 public:
  std::optional<QString> answer;  // nullopt: the user cancels
  QStringList filtersSet;
  int shown = 0;

  void SetFilter(const QString& filter) override { filtersSet.append(filter); }
  bool Execute() override {
    ++shown;
    return answer.has_value();
  }
  QString FileName() const override { return answer.value_or(QString()); }
};

// A stand-in for the run, which reports no findings.
using TestRun = std::function<void(run::Session&, const std::string& header, const std::string& workspace,
                                   run::Progress&)>;

struct WindowHarness {
  // beforeRun sees each run's session and names first; the run itself is RunConversion unless replaced.
  explicit WindowHarness(const QString& settingsFile, QStringList arguments = {}, TestRun run = {}) {
    auto open = std::make_unique<ScriptedDialog>();
    auto save = std::make_unique<ScriptedDialog>();
    openDialog = open.get();
    saveDialog = save.get();
    gui::WindowSetup setup;
    setup.arguments = std::move(arguments);
    setup.settingsFile = settingsFile;
    setup.openDialog = std::move(open);
    setup.saveDialog = std::move(save);
    setup.showMessage = [this](QWidget*, const QString& message) { errors.append(message); };
    setup.askQuestion = [this](QWidget*, const QString& question) {
      questions.append(question);
      return answer;
    };
    setup.openWithDesktop = [this](const QString& path) { opened.append(path); };
    setup.sayError = [this](std::string_view line) {
      errorLines.append(QString::fromUtf8(line.data(), line.size()));
    };
    setup.run = [this, run](run::Session& session, const std::string& header, const std::string& workspace,
                            run::Progress& progress) {
      ++runs;
      if (beforeRun) beforeRun(session, header, workspace);
      if (!run) return app::RunConversion(session, header, workspace, progress);
      run(session, header, workspace, progress);
      return app::CheckCounts{};
    };
    window = std::make_unique<gui::VelmaranWindow>(std::move(setup));
  }

  std::function<void(run::Session&, const std::string& header, const std::string& workspace)> beforeRun;
  std::atomic<int> runs = 0;
  QStringList errors;     // message boxes
  QStringList questions;  // question boxes, answered with `answer`
  bool answer = true;
  QStringList opened;      // what the desktop was asked to open
  QStringList errorLines;  // said on standard error
  ScriptedDialog* openDialog;
  ScriptedDialog* saveDialog;
  std::unique_ptr<gui::VelmaranWindow> window;  // last: destroyed first, while the rest is still there
};

}  // namespace velmaran::testing
