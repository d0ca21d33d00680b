// The unattended run: "-M" with a settings file, or alone.
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include "gui_test_files.h"
#include "window_harness.h"

using velmaran::testing::CopySampleDistrict;
using velmaran::testing::NamesSettings;
using velmaran::testing::ReadBytes;
using velmaran::testing::WindowHarness;
using velmaran::testing::WriteBytes;

// Each test builds a WindowHarness from the program's own settings file and a command line, shows
// the window and checks what the run left: harness.runs counts the runs started, and
// harness.errorLines holds what reached standard error.
class UnattendedRunTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<QTemporaryDir> folder;  // a fresh one for each test
  QString path(const QString& name) const { return folder->filePath(name); }
  // The current folder at the start of a test; one test moves into the temporary folder, and
  // cleanup returns here so later tests resolve relative names as before.
  QString startFolder;
  QString header;
  // The program's own settings file; lowerCaseSwitchLeavesTheWindowWaiting never writes it, so
  // that window starts with no stored names.
  QString programSettings() const { return path(QStringLiteral("velmaran.Ini")); }

  // The four buttons a run disables and an idle window enables; a failing check reports the
  // button's object name.
  void VerifyButtonsEnabled(const velmaran::gui::VelmaranWindow& window, bool enabled) {
    for (QPushButton* button :
         {window.headerBrowseButton, window.workspaceBrowseButton, window.runButton, window.quitButton}) {
      QVERIFY2(button->isEnabled() == enabled, qPrintable(button->objectName()));
    }
  }

 private slots:
  void init() {
    folder = std::make_unique<QTemporaryDir>();
    QVERIFY(folder->isValid());
    startFolder = QDir::currentPath();
    // The sample sits under a Japanese-named folder, so every name handed to the run holds
    // non-ASCII characters.
    header = CopySampleDistrict(path(QStringLiteral("地籍")));
  }
  void cleanup() { QDir::setCurrent(startFolder); }

  void lowerCaseSwitchLeavesTheWindowWaiting() {
    WriteBytes(path(QStringLiteral("run.ini")), NamesSettings(header, path(QStringLiteral("w.wor"))));
    // A lower-case -m is no switch: no run starts, and neither it nor run.ini's name fills the
    // header box.
    WindowHarness harness(programSettings(), {QStringLiteral("-m"), path(QStringLiteral("run.ini"))});
    velmaran::gui::VelmaranWindow& window = *harness.window;
    const QString title = window.windowTitle();
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // Gives a wrongly started run time to show up in harness.runs.
    QTest::qWait(50);
    QCOMPARE(harness.runs.load(), 0);
    QVERIFY(window.isVisible());
    VerifyButtonsEnabled(window, true);
    QVERIFY(window.runPanel->isHidden());
    QCOMPARE(window.windowTitle(), title);
    QCOMPARE(window.headerNameEdit->text(), QString());
  }

  // The settings file is named without a folder: it is found in the current
  // folder. The program's own settings file is neither read for the names nor written.
  void switchWithSettingsFileConvertsAndCloses() {
    const QByteArray programBytes =
        NamesSettings(QStringLiteral("/else/x.hed"), QStringLiteral("/else/x.wor"));
    WriteBytes(programSettings(), programBytes);
    const QString workspace = path(QStringLiteral("地籍/作業.wor"));
    WriteBytes(path(QStringLiteral("run.ini")), NamesSettings(header, workspace));
    QDir::setCurrent(folder->path());

    // The argument after the settings file's name is ignored: exactly one run takes place.
    WindowHarness harness(programSettings(),
                          {QStringLiteral("-M"), QStringLiteral("run.ini"), QStringLiteral("extra")});
    velmaran::gui::VelmaranWindow& window = *harness.window;
    const QString title = window.windowTitle();
    window.show();
    // The unattended run closes the window itself; QTRY_VERIFY waits for that.
    QTRY_VERIFY(!window.isVisible());

    QCOMPARE(harness.runs.load(), 1);
    QVERIFY(harness.errors.isEmpty());
    QVERIFY(QFile::exists(workspace));
    QVERIFY(QFile::exists(path(QStringLiteral("地籍/MIHONHed.mif"))));
    QCOMPARE(window.headerNameEdit->text(), header);
    QCOMPARE(window.workspaceNameEdit->text(), workspace);
    // The window closes in its running state: the caption, the run panel and the disabled buttons
    // are not restored.
    QCOMPARE(window.windowTitle(), title + QStringLiteral(" 実行中"));
    QVERIFY(window.runPanel->isVisibleTo(&window));
    QCOMPARE(window.runPanel->geometry(), QRect(0, 0, 583, 120));
    VerifyButtonsEnabled(window, false);
    // The log ends with the check's summary, which names the check report.
    QCOMPARE(window.logView->toPlainText().split(QLatin1Char('\n')).last(),
             QStringLiteral("検査: エラー 6 件、警告 4 件、情報 0 件 (MIHONCheck.csv)"));
    // Byte for byte unchanged: run.ini's names are not stored.
    QCOMPARE(ReadBytes(programSettings()), programBytes);
  }

  void switchAloneTakesTheNamesOfTheProgramsSettingsFile() {
    const QString workspace = path(QStringLiteral("w.wor"));
    const QByteArray programBytes = NamesSettings(header, workspace);
    WriteBytes(programSettings(), programBytes);
    // -M alone runs with the names stored in the program's own settings file, and here too leaves
    // that file as it was.
    WindowHarness harness(programSettings(), {QStringLiteral("-M")});
    harness.window->show();
    QTRY_VERIFY(!harness.window->isVisible());
    QCOMPARE(harness.runs.load(), 1);
    QVERIFY(QFile::exists(workspace));
    QCOMPARE(ReadBytes(programSettings()), programBytes);
  }

  // A failed run waits for nobody: no message box, the message on standard
  // error and in the log, the window closed and the exit status 1.
  void failedRunClosesWithStatus1AndShowsNoBox() {
    // The folder missing is never made, so the run fails on the workspace's name.
    const QString workspace = path(QStringLiteral("missing/w.wor"));
    WriteBytes(path(QStringLiteral("run.ini")), NamesSettings(header, workspace));
    WindowHarness harness(programSettings(), {QStringLiteral("-M"), path(QStringLiteral("run.ini"))});
    velmaran::gui::VelmaranWindow& window = *harness.window;
    window.show();
    QTRY_VERIFY(!window.isVisible());
    const QString message = workspace + QStringLiteral(": 指定されたパスが見つかりません");
    // The message comes through errorLines, prefixed with the program's name, while harness.errors
    // stays empty.
    QVERIFY(harness.errors.isEmpty());
    QCOMPARE(harness.errorLines.last(), QStringLiteral("velmaran: ") + message);
    QCOMPARE(window.logView->toPlainText().split(QLatin1Char('\n')).last(), message);
    QCOMPARE(window.Controller().ExitStatus(), 1);
    // run.log is in the folder of run.ini and holds the message in code page 932, ended by CR LF.
    QVERIFY(ReadBytes(path(QStringLiteral("run.log"))).contains(velmaran::testing::Cp932Lines({message})));

    // A later activation starts no second unattended run.
    window.Controller().Activated();
    QTest::qWait(50);
    QCOMPARE(harness.runs.load(), 1);
  }
};

QTEST_MAIN(UnattendedRunTest)
#include "test_unattended_run.moc"
