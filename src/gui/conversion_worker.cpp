/*
 * Runs the given conversion function with a progress object that turns each progress call into a
 * signal, then sends Finished: true with an empty message, or false with the error's text.
 */
#include "gui/conversion_worker.h"

#include <exception>
#include <utility>

#include "gui/window_text.h"
#include "toolkit/run_error.h"

namespace velmaran::gui {
namespace {

// Turns the run's progress calls into the worker's signals.
class SignalProgress : public Progress {
 public:
  explicit SignalProgress(ConversionWorker& worker) : worker_(worker) {}
  // Progress texts are code page 932 and are converted before each signal is sent.
  void ReplaceFirstLine(std::string_view text) override { emit worker_.FirstLineReplaced(FromCp932(text)); }
  void AddLine(std::string_view text) override { emit worker_.LineAdded(FromCp932(text)); }
  void SetBusy(bool busy) override { emit worker_.BusyChanged(busy); }

 private:
  ConversionWorker& worker_;
};

}  // namespace

ConversionWorker::ConversionWorker(RunFunction run, Session& session, std::string headerName,
                                   std::string workspaceName)
    : run_(std::move(run)),
      session_(session),
      headerName_(std::move(headerName)),
      workspaceName_(std::move(workspaceName)) {}

void ConversionWorker::Run() {
  SignalProgress progress(*this);
  try {
    run_(session_, headerName_, workspaceName_, progress);
  } catch (const RunError& error) {
    // A RunError's text is code page 932, like the progress lines.
    emit Finished(false, FromCp932(error.what()));
    return;
  } catch (const std::exception& error) {
    // Not a failure the run foresees (memory, for one): say what the library says.
    emit Finished(false, QString::fromLocal8Bit(error.what()));
    return;
  }
  // Reached only when the run returned without throwing.
  emit Finished(true, QString());
}

}  // namespace velmaran::gui
