// The program itself on a machine without a display.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "gui_test_files.h"

using velmaran::testing::CopySampleDistrict;
using velmaran::testing::NamesSettings;
using velmaran::testing::WriteBytes;

namespace {

// What a child run of the program left; exitStatus stays -1 when it timed out or did not exit
// normally, which fails every check on the status.
struct Outcome {
  int exitStatus = -1;
  QString err;
};

// Runs velmaran in the folder with no display and no Qt platform chosen.
Outcome RunWithoutDisplay(const QStringList& arguments, const QString& folder) {
  QProcess process;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  // With these removed, Qt finds no display and has no platform forced on it.
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
    environment.remove(QString::fromLatin1(name));
  process.setProcessEnvironment(environment);
  process.setWorkingDirectory(folder);
  // VELMARAN_GUI_PATH names the built program; the working folder lets a relative run.ini be
  // found.
  process.start(QStringLiteral(VELMARAN_GUI_PATH), arguments);
  // After 60 seconds the child is killed and waited for, so no stray process outlives the test.
  if (!process.waitForFinished(60000)) {
    process.kill();
    process.waitForFinished();
    return {};
  }
  if (process.exitStatus() != QProcess::NormalExit) return {};
  // Standard error is read as UTF-8, as the expected Japanese lines are written.
  return {process.exitCode(), QString::fromUtf8(process.readAllStandardError())};
}

}  // namespace

class ProgramTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<QTemporaryDir> folder;  // a fresh one for each test
  QString path(const QString& name) const { return folder->filePath(name); }

 private slots:
  void init() {
    folder = std::make_unique<QTemporaryDir>();
    QVERIFY(folder->isValid());
  }

  // An unattended run needs no display: it converts and exits with status 0.
  void unattendedRunConvertsWithoutADisplay() {
    const QString header = CopySampleDistrict(path(QStringLiteral("地籍")));
    const QString workspace = path(QStringLiteral("地籍/作業.wor"));
    WriteBytes(path(QStringLiteral("run.ini")), NamesSettings(header, workspace));
    Outcome outcome = RunWithoutDisplay({QStringLiteral("-M"), QStringLiteral("run.ini")}, folder->path());
    QCOMPARE(outcome.exitStatus, 0);
    QVERIFY(QFile::exists(workspace));
    QVERIFY(QFile::exists(path(QStringLiteral("地籍/MIHONHed.mif"))));
    // Nobody reads the log: the sample's two warnings go to standard error, the steps do not.
    for (const QString& line :
         {QStringLiteral("velmaran: 警告: 筆界点が見つからない頂点 1 件: P999（図形 1,2,2）\n"),
          QStringLiteral("velmaran: 警告: 筆属性が見つからない図形 1 件: 2,0,108\n")}) {
      QVERIFY2(outcome.err.contains(line), qPrintable(outcome.err));
    }
    QVERIFY2(!outcome.err.contains(QStringLiteral("終了")), qPrintable(outcome.err));
  }

  // Nobody could close a message box: the message goes to standard error.
  void failedUnattendedRunWithoutADisplaySaysWhyAndEndsWithStatus1() {
    const QString header = CopySampleDistrict(path(QStringLiteral("d")));
    const QString workspace = path(QStringLiteral("missing/w.wor"));
    WriteBytes(path(QStringLiteral("bad.ini")), NamesSettings(header, workspace));
    Outcome outcome = RunWithoutDisplay({QStringLiteral("-M"), QStringLiteral("bad.ini")}, folder->path());
    // The missing folder makes the run fail with status 1.
    QCOMPARE(outcome.exitStatus, 1);
    QVERIFY2(outcome.err.contains(workspace + QStringLiteral(": 指定されたパスが見つかりません")),
             qPrintable(outcome.err));
  }

  // Without -M the program needs its window, so with no display it refuses to start, exits with
  // status 2 and says no display; a lower-case -m counts as no switch.
  void windowWithoutADisplayIsRefusedWithStatus2() {
    for (const QStringList& arguments :
         {QStringList(), QStringList({QStringLiteral("-m"), QStringLiteral("x.ini")})}) {
      Outcome outcome = RunWithoutDisplay(arguments, folder->path());
      QCOMPARE(outcome.exitStatus, 2);
      QVERIFY2(outcome.err.contains(QStringLiteral("no display")), qPrintable(outcome.err));
    }
  }
};

QTEST_MAIN(ProgramTest)
#include "test_velmaran_program.moc"
