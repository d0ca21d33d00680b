#pragma once
// The conversion run on a thread of its own, so that the window keeps
// painting and shows each progress line as the run adds it.
#include <QObject>
#include <QString>
#include <functional>
#include <string>

#include "run/progress.h"
#include "run/session.h"

namespace velmaran::gui {

// How the window starts a run: RunConversion, or a stand-in in the tests.
// Both names are code page 932.
using RunFunction = std::function<void(Session& session, const std::string& headerName,
                                       const std::string& workspaceName, Progress& progress)>;

// Runs one conversion when Run is called on the thread it was moved to. The
// signals cross to the window's thread queued, in the order they were sent.
class ConversionWorker : public QObject {
  Q_OBJECT

 public:
  // The session must outlive the run and is left alone by the window meanwhile.
  ConversionWorker(RunFunction run, Session& session, std::string headerName, std::string workspaceName);

  void Run();

 signals:
  void FirstLineReplaced(const QString& text);
  void LineAdded(const QString& text);
  void BusyChanged(bool busy);
  // completed is false when the run stopped; message then says why.
  void Finished(bool completed, const QString& message);

 private:
  RunFunction run_;
  Session& session_;
  std::string headerName_;
  std::string workspaceName_;
};

}  // namespace velmaran::gui
