// The window waiting for the user and the run started with 実行.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSemaphore>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <QtTest>

#include "app/settings.h"
#include "gui/file_dialog.h"
#include "gui/translations.h"
#include "gui/window_fonts.h"
#include "gui_test_files.h"
#include "toolkit/cp932.h"
#include "toolkit/run_error.h"
#include "window_harness.h"

using velmaran::run::Progress;
using velmaran::run::Session;
using velmaran::testing::CopySampleDistrict;
using velmaran::testing::Cp932Lines;
using velmaran::testing::NamesSettings;
using velmaran::testing::ReadBytes;
using velmaran::testing::WindowHarness;
using velmaran::testing::WriteBytes;
using velmaran::toolkit::Sjis;

namespace {

// Builds the bytes the run is expected to receive: toStdString gives UTF-8, Sjis turns that into
// the code page 932 bytes it produces, and QByteArray holds them so they compare byte for byte
// with the names given to the run and with the workspace's contents.
QByteArray Cp932(const QString& text) { return QByteArray::fromStdString(Sjis(text.toStdString())); }

// Splits the log at each newline. An empty log gives one empty string, not an empty list, so
// value(0) and last() always have an element to return.
QStringList MemoLines(const velmaran::gui::VelmaranWindow& window) {
  return window.logView->toPlainText().split(QLatin1Char('\n'));
}

}  // namespace

class WindowTest : public QObject {
  Q_OBJECT

 private:
  // Replaced in init before each test function and each data row. Settings files, copied districts
  // and outputs of one test therefore never reach the next, and the old directory goes away when
  // the unique_ptr lets it go.
  std::unique_ptr<QTemporaryDir> folder;  // a fresh one for each test
  // Resolves a name inside the current test's temporary directory, so it may only be called after
  // init has run.
  QString path(const QString& name) const { return folder->filePath(name); }
  // Each harness gets this path, and several tests read it back byte for byte after a run.
  QString settingsFile() const { return path(QStringLiteral("velmaran.Ini")); }

 private slots:
  // QtTest calls this slot before every test function and before every data row, so each one
  // starts with a valid, empty directory.
  void init() {
    folder = std::make_unique<QTemporaryDir>();
    QVERIFY(folder->isValid());
  }

  // Each row holds a control's object name, its expected class, its designed rectangle (x, y,
  // width, height) inside the window, and its caption, which stays empty for controls that have
  // none.
  void controlsHaveTheirNamesCaptionsAndPlaces_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QRect>("place");
    QTest::addColumn<QString>("caption");
    // The row tag is the object name itself, so a failing row is reported under the control's
    // name.
    auto row = [](const char* name, const char* className, QRect place, const QString& caption = {}) {
      QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(className) << place << caption;
    };
    // Button and panel captions hold ideographic spaces (U+3000).
    row("Label1", "QLabel", {8, 8, 217, 12}, QStringLiteral("地籍フォーマット２０００地区別情報ファイル"));
    row("eInName", "QLineEdit", {8, 32, 473, 20});
    row("Button1", "QPushButton", {408, 8, 75, 25}, QStringLiteral(u"参\u3000照"));
    row("Label2", "QLabel", {8, 64, 126, 12}, QStringLiteral("MapInfoワークファイル名"));
    row("Button2", "QPushButton", {408, 64, 75, 25}, QStringLiteral(u"参\u3000照"));
    row("eOutName", "QLineEdit", {8, 88, 473, 20});
    row("Button4", "QPushButton", {496, 24, 75, 25}, QStringLiteral(u"中\u3000断"));
    row("Button3", "QPushButton", {496, 80, 75, 25}, QStringLiteral(u"実\u3000行"));
    row("Memo1", "QPlainTextEdit", {8, 120, 561, 241});
    row("StatusBar1", "QStatusBar", {0, 368, 583, 21});
    // pExec is a QLabel, so its caption is compared exactly. It lies over the middle of Memo1:
    // 176..385 across and 144..265 down, inside Memo1's 8..569 by 120..361.
    row("pExec", "QLabel", {176, 144, 209, 121}, QStringLiteral(u"変\u3000換\u3000中"));
    row("bFolder", "QPushButton", {8, 336, 129, 25}, QStringLiteral("出力フォルダを開く"));
    row("bReport", "QPushButton", {145, 336, 129, 25}, QStringLiteral("検査結果を開く"));
    row("bClose", "QPushButton", {496, 336, 75, 25}, QStringLiteral("閉じる"));
    row("bCompare", "QPushButton", {496, 52, 75, 25}, QStringLiteral(u"比\u3000較"));
  }

  // Runs once for each data row, and each row builds its own harness and window, so no control
  // state carries over from one row to the next.
  void controlsHaveTheirNamesCaptionsAndPlaces() {
    QFETCH(QString, name);
    QFETCH(QString, className);
    QFETCH(QRect, place);
    QFETCH(QString, caption);
    WindowHarness harness(settingsFile());
    QWidget* control = harness.window->findChild<QWidget*>(name);
    QVERIFY(control != nullptr);
    // inherits also accepts subclasses, so a widget derived from the named class passes.
    QVERIFY(control->inherits(className.toLatin1().constData()));
    // Only labels and push buttons have their text compared. qobject_cast gives null for the line
    // edits, the memo and the status bar, so their empty caption column is never checked.
    if (auto* label = qobject_cast<QLabel*>(control)) {
      QCOMPARE(label->text(), caption);
    } else if (auto* button = qobject_cast<QPushButton*>(control)) {
      QCOMPARE(button->text(), caption);
    }
    // Strictly narrower than the designed width. For example, Button1's caption must advance fewer
    // than 75 pixels in the button's own font.
    if (auto* button = qobject_cast<QPushButton*>(control)) {
      // Its caption fits: no button clips its text.
      QVERIFY(button->fontMetrics().horizontalAdvance(caption) < place.width());
    }
    // The match is by prefix, so only Label1 and Label2 get the relaxed width check. pExec is also
    // a QLabel, but it must keep its exact geometry.
    if (name.startsWith(QStringLiteral("Label"))) {
      // A label widens to its text when the installed font is wider than the designed one.
      QCOMPARE(control->pos(), place.topLeft());
      QCOMPARE(control->height(), place.height());
      QVERIFY(control->width() >= place.width());
      QVERIFY(control->fontMetrics().horizontalAdvance(caption) <= control->width());
    } else {
      // geometry() is relative to the parent, so the window's own position on the screen does not
      // matter here.
      QCOMPARE(control->geometry(), place);
    }
  }

  void windowHasItsNameCaptionPlaceAndFrame() {
    WindowHarness harness(settingsFile());
    velmaran::gui::VelmaranWindow& window = *harness.window;
    QCOMPARE(window.objectName(), QStringLiteral("Velmaran"));
    QCOMPARE(window.windowTitle(),
             QStringLiteral(u"地籍フォーマット２０００データをＭａｐＩｎｆｏ\u3000ＭＩＦへ変換する"));
    QCOMPARE(window.pos(), QPoint(212, 118));
    // 591 x 423 outside; inside its borders and caption 583 x 389.
    QCOMPARE(window.size(), QSize(583, 389));
    // Only the system menu and close box are requested; both the minimize and maximize hints must
    // be off.
    const Qt::WindowFlags flags = window.windowFlags();
    QVERIFY(flags.testFlag(Qt::WindowSystemMenuHint));
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
  }

  // The dialogs of the platform, as the window sets them up (not shown).
  void platformDialogsListHedFilesOrEveryFileWithThePlacesBar() {
    using velmaran::gui::PlatformFileDialog;
    // Both PlatformFileDialog objects put their QFileDialog under this widget, which is how
    // findChild below finds them by object name.
    QWidget parent;
    PlatformFileDialog open(&parent, PlatformFileDialog::Purpose::Open, QStringLiteral("TextOpenDialog1"));
    PlatformFileDialog save(&parent, PlatformFileDialog::Purpose::Save, QStringLiteral("TextSaveDialog1"));
    // The filter uses the pipe form, description|pattern. Only the open dialog gets one, so the
    // save dialog is compared below with a freshly made QFileDialog's defaults.
    open.SetFilter(QStringLiteral("hed file|*.hed"));
    auto* openDialog = parent.findChild<QFileDialog*>(QStringLiteral("TextOpenDialog1"));
    auto* saveDialog = parent.findChild<QFileDialog*>(QStringLiteral("TextSaveDialog1"));
    QVERIFY(openDialog != nullptr && saveDialog != nullptr);

    QCOMPARE(openDialog->acceptMode(), QFileDialog::AcceptOpen);
    QCOMPARE(openDialog->fileMode(), QFileDialog::ExistingFile);
    QCOMPARE(openDialog->nameFilters(), QStringList({"hed file (*.hed)"}));
    // Pipe parts are taken in pairs. "a|*.a;*.b|all|*" gives description a with its semicolon
    // patterns joined by a space, then all with *.
    QCOMPARE(velmaran::gui::QtNameFilters(QStringLiteral("a|*.a;*.b|all|*")),
             QStringList({"a (*.a *.b)", "all (*)"}));
    QCOMPARE(saveDialog->acceptMode(), QFileDialog::AcceptSave);
    QCOMPARE(saveDialog->nameFilters(), QFileDialog().nameFilters());
    QCOMPARE(saveDialog->defaultSuffix(), QString());
    // With this option the Qt dialog asks nothing when the chosen file already exists.
    QVERIFY(saveDialog->testOption(QFileDialog::DontConfirmOverwrite));
    for (QFileDialog* dialog : {openDialog, saveDialog}) {
      QVERIFY(dialog->sidebarUrls().contains(QUrl::fromLocalFile(QDir::rootPath())));
    }
  }

  void tabOrderRunsFromTheHeaderNameToThePanel() {
    WindowHarness harness(settingsFile());
    const QStringList expected = {"eInName", "Button1",  "Button2", "eOutName", "Button3",
                                  "Button4", "bCompare", "Memo1",   "pExec"};
    // Goes once round the focus chain from headerNameEdit and keeps only the expected names. Other
    // widgets in the chain are skipped, so the test checks relative order, not adjacency. The
    // do-while records the starting widget before the loop checks for the return to it.
    QStringList order;
    QWidget* widget = harness.window->headerNameEdit;
    do {
      if (expected.contains(widget->objectName())) order.append(widget->objectName());
      widget = widget->nextInFocusChain();
    } while (widget != harness.window->headerNameEdit);
    QCOMPARE(order, expected);
  }

  // 比較 opens the comparison form, modal, its controls as designed and its
  // 参照 buttons showing the window's dialogs; its 比較 compares in the
  // window and キャンセル leaves everything as it was.
  void comparisonFormComparesTwoDeliveriesInTheWindow() {
    // The returned path serves as both the corrected and the old delivery, through the open
    // dialog's answer below, which is why the comparison reports no change.
    const QString header = CopySampleDistrict(path(QStringLiteral("地籍")));
    WindowHarness harness(settingsFile());
    velmaran::gui::VelmaranWindow& window = *harness.window;
    window.show();
    window.headerNameEdit->setText(header);
    // The scripted open dialog answers the form's old-delivery 参照 with the same header, and the
    // save dialog answers its report 参照, so both browse clicks in fillForm succeed.
    harness.openDialog->answer = header;
    harness.saveDialog->answer = path(QStringLiteral("比較.html"));

    // Queued on a zero-delay timer before each click, so it runs once the form is the active modal
    // widget. A failing QVERIFY inside it returns only from the lambda, but the test is still
    // marked failed.
    const auto fillForm = [&](bool compare) {
      QWidget* form = QApplication::activeModalWidget();
      QVERIFY(form != nullptr);
      QCOMPARE(form->objectName(), QStringLiteral("CompareForm"));
      QCOMPARE(form->windowTitle(), QStringLiteral("納品を比べる"));
      QCOMPARE(form->size(), QSize(491, 273));
      // Every control listed by ComparisonFormControls must exist at its designed top-left corner.
      // Only push buttons also have their caption compared, as std::string bytes.
      for (const velmaran::window::ComparisonControlLayout& layout :
           velmaran::window::ComparisonFormControls()) {
        const QString name = QString::fromUtf8(layout.objectName.data(), layout.objectName.size());
        auto* control = form->findChild<QWidget*>(name);
        QVERIFY2(control != nullptr, qPrintable(name));
        QCOMPARE(control->pos(), QPoint(layout.place.left, layout.place.top));
        if (auto* button = qobject_cast<QPushButton*>(control))
          QCOMPARE(button->text().toStdString(), std::string(layout.caption));
      }
      // Filled with the header file's name as the corrected delivery.
      QCOMPARE(form->findChild<QLineEdit*>(QStringLiteral("eNewName"))->text(), header);
      if (!compare) {
        form->findChild<QPushButton*>(QStringLiteral("bCancel"))->click();
        return;
      }
      // The two browse clicks fill the old delivery's name and the report's name from the scripted
      // dialogs before bStartCompare is pressed.
      form->findChild<QPushButton*>(QStringLiteral("bOldBrowse"))->click();
      form->findChild<QPushButton*>(QStringLiteral("bReportBrowse"))->click();
      form->findChild<QPushButton*>(QStringLiteral("bStartCompare"))->click();
    };
    // First pass cancels: afterwards no run is active and the log is still empty.
    QTimer::singleShot(0, &window, [&] { fillForm(false); });
    window.compareButton->click();
    QVERIFY(!window.IsRunning());
    QCOMPARE(window.logView->toPlainText(), QString());

    QTimer::singleShot(0, &window, [&] { fillForm(true); });
    window.compareButton->click();
    // The close button appears only when the comparison has finished, so the test polls for it.
    QTRY_VERIFY(window.closeButton->isVisible());
    QVERIFY2(harness.errors.isEmpty(), qPrintable(harness.errors.join(QLatin1Char('\n'))));
    // filtersSet gains one entry per SetFilter call. The cancelled pass clicked no 参照, so a single
    // entry each shows that the filter is set when browsing, not when the form opens.
    QCOMPARE(harness.openDialog->filtersSet,
             QStringList({QStringLiteral("地区別情報ファイル|*.hed|すべてのファイル|*")}));
    QCOMPARE(harness.saveDialog->filtersSet,
             QStringList({QStringLiteral("報告書|*.html;*.htm;*.xlsx;*.csv;*.json|すべてのファイル|*")}));
    const QStringList lines = MemoLines(window);
    QCOMPARE(lines.value(0), QStringLiteral("比べています..."));
    QCOMPARE(lines.value(1), QStringLiteral("比べました。変更はありません。"));
    QCOMPARE(lines.last(), QStringLiteral("  報告書: ") + path(QStringLiteral("比較.html")));
    QVERIFY(QFile::exists(path(QStringLiteral("比較.html"))));
    QCOMPARE(window.openReportButton->text(), QStringLiteral("比較結果を開く"));
    QVERIFY(window.openReportButton->isEnabled());
    QVERIFY(window.compareButton->isEnabled());
    // A null override cursor means any wait cursor set for the comparison has been restored.
    QCOMPARE(QApplication::overrideCursor(), nullptr);
    // The harness's openWithDesktop hook records the path in opened instead of launching anything.
    window.openReportButton->click();
    QCOMPARE(harness.opened, QStringList({path(QStringLiteral("比較.html"))}));
  }

  void fontsFallBackToAnInstalledJapaneseFont() {
    WindowHarness harness(settingsFile());
    velmaran::gui::VelmaranWindow& window = *harness.window;
    for (QWidget* control : std::initializer_list<QWidget*>{
             &window, window.headerLabel, window.headerNameEdit, window.runButton, window.logView}) {
      // Each control asks for 12 pixels and lists ＭＳ Ｐゴシック first. The font actually resolved may
      // be a fallback, so the glyph check asks whether it holds 籍, and on failure the message
      // names the resolved family.
      QCOMPARE(control->font().pixelSize(), 12);
      QCOMPARE(control->font().families().value(0), QStringLiteral("ＭＳ Ｐゴシック"));
      QVERIFY2(QFontMetrics(control->font()).inFontUcs4(U'籍'),
               qPrintable(QFontInfo(control->font()).family()));
    }
    QVERIFY2(velmaran::gui::WindowFontFamilies().contains(QFontInfo(window.font()).family()),
             qPrintable(QFontInfo(window.font()).family()));

    // The run panel starts hidden. autoFillBackground is required for a QLabel to paint its
    // palette's Window colour, which here is teal behind white text.
    QLabel& panel = *window.runPanel;
    QVERIFY(panel.isHidden());
    QCOMPARE(panel.font().pixelSize(), 37);
    QVERIFY(QFontMetrics(panel.font()).inFontUcs4(U'換'));
    QVERIFY(panel.autoFillBackground());
    QCOMPARE(panel.palette().color(QPalette::Window), QColor(0, 128, 128));
    QCOMPARE(panel.palette().color(QPalette::WindowText), QColor(Qt::white));
  }

  void formCreateFillsTheNamesAndStylesFromTheSettingsFile() {
    // Written as code page 932 lines: [初期化] sets 標定点シンボル番号 to 50, and [ファイル] gives the header and
    // workspace names.
    WriteBytes(settingsFile(),
               Cp932Lines({QStringLiteral("[初期化]"), QStringLiteral("標定点シンボル番号=50"),
                           QStringLiteral("[ファイル]"),
                           QStringLiteral("地籍フォーマット２０００名=/データ/地区Ａ.hed"),
                           QStringLiteral("ＭａｐＩｎｆｏワーク名=/出力/地区Ａ.wor")}));
    int symbolNumber = 0;
    WindowHarness harness(settingsFile(), {},
                          [&](Session& session, const std::string&, const std::string&, Progress&) {
                            // The 標定点シンボル番号 value of 50 is expected to arrive at index 3 of
                            // symbolStyles.
                            symbolNumber = session.styles.symbolStyles[3].symbolNumber;
                          });
    QCOMPARE(harness.window->headerNameEdit->text(), QStringLiteral("/データ/地区Ａ.hed"));
    QCOMPARE(harness.window->workspaceNameEdit->text(), QStringLiteral("/出力/地区Ａ.wor"));
    // One block with empty text means nothing was logged while the settings were loaded.
    QCOMPARE(harness.window->logView->blockCount(), 1);
    QCOMPARE(harness.window->logView->toPlainText(), QString());

    // The styles reach the run through the session.
    harness.window->show();
    harness.window->runButton->click();
    // The run finishes after click() returns, so the test polls. runs is atomic because the run
    // callback increments it.
    QTRY_COMPARE(harness.runs.load(), 1);
    QTRY_VERIFY(!harness.window->IsRunning());
    QCOMPARE(symbolNumber, 50);
  }

  void dialogsReplaceTheNamesAndCancellingKeepsThem() {
    WindowHarness harness(settingsFile());
    velmaran::gui::VelmaranWindow& window = *harness.window;
    window.headerNameEdit->setText(QStringLiteral("typed.hed"));
    window.workspaceNameEdit->setText(QStringLiteral("typed.wor"));

    // Both scripted dialogs start with answer unset, so Execute returns false. Both clicks
    // therefore act as cancels and the typed names stay.
    window.headerBrowseButton->click();  // cancelled
    window.workspaceBrowseButton->click();
    QCOMPARE(window.headerNameEdit->text(), QStringLiteral("typed.hed"));
    QCOMPARE(window.workspaceNameEdit->text(), QStringLiteral("typed.wor"));

    harness.openDialog->answer = QStringLiteral("/地籍/選択.hed");
    // The name has no extension and is expected back unchanged, so nothing adds .wor to it.
    harness.saveDialog->answer = QStringLiteral("/地籍/作業");
    window.headerBrowseButton->click();
    window.workspaceBrowseButton->click();
    QCOMPARE(window.headerNameEdit->text(), QStringLiteral("/地籍/選択.hed"));
    QCOMPARE(window.workspaceNameEdit->text(), QStringLiteral("/地籍/作業"));

    // shown counts the cancelled and the accepted showings alike. The filter is set before each
    // showing, which gives two identical entries per dialog.
    QCOMPARE(harness.openDialog->shown, 2);
    QCOMPARE(harness.saveDialog->shown, 2);
    QCOMPARE(harness.openDialog->filtersSet,
             QStringList(2, QStringLiteral("地区別情報ファイル|*.hed|すべてのファイル|*")));
    QCOMPARE(harness.saveDialog->filtersSet,
             QStringList(2, QStringLiteral("ワークスペース|*.wor|すべてのファイル|*")));
  }

  // Names in a Japanese folder: Unicode in the window, code page 932 in the
  // settings file and the workspace, UTF-8 on disk. The window stays with
  // the summary of the run and the buttons of its result.
  void executeStoresTheNamesThenConvertsAndShowsTheResult() {
    const QString district = path(QStringLiteral("地籍"));
    const QString header = CopySampleDistrict(district);
    const QString workspace = district + QStringLiteral("/作業.wor");
    WindowHarness harness(settingsFile());
    // Filled by beforeRun. The harness calls it inside the run callback, before RunConversion, so
    // these bytes are what was stored before conversion began.
    QByteArray storedBeforeRun;
    std::string runHeader, runWorkspace;
    harness.beforeRun = [&](Session&, const std::string& headerName, const std::string& workspaceName) {
      storedBeforeRun = ReadBytes(settingsFile());
      runHeader = headerName;
      runWorkspace = workspaceName;
    };
    velmaran::gui::VelmaranWindow& window = *harness.window;
    window.show();
    window.headerNameEdit->setText(header);
    window.workspaceNameEdit->setText(workspace);
    // The open-folder button stays hidden until a run has finished.
    QVERIFY(window.openFolderButton->isHidden());
    window.runButton->click();
    QTRY_VERIFY(window.closeButton->isVisible());

    QVERIFY(window.isVisible());
    QCOMPARE(harness.runs.load(), 1);
    QVERIFY(harness.errors.isEmpty());
    QCOMPARE(storedBeforeRun, NamesSettings(header, workspace));
    // The run receives both names as code page 932 bytes, not as the UTF-8 the window's text
    // converts to.
    QCOMPARE(QByteArray::fromStdString(runHeader), Cp932(header));
    QCOMPARE(QByteArray::fromStdString(runWorkspace), Cp932(workspace));
    QVERIFY(QFile::exists(workspace));
    QVERIFY(QFile::exists(district + QStringLiteral("/MIHONHed.mif")));
    QVERIFY(QFile::exists(district + QStringLiteral("/MIHONMap.mid")));
    // The layers sit beside the workspace, which names them without a folder.
    QVERIFY(ReadBytes(workspace).contains(Cp932(QStringLiteral("Import \"MIHONHed.mif\""))));
    const QStringList lines = MemoLines(window);
    QCOMPARE(lines.first(), QStringLiteral("開始 座標領域の設定中..."));
    QVERIFY(lines.contains(QStringLiteral("地区別情報ファイル変換中....")));
    // indexOf gives -1 when the line is missing. done > 0 both proves it was found and makes done
    // - 1 a valid index for the check summary.
    const qsizetype done = lines.indexOf(QStringLiteral("変換しました。"));
    QVERIFY2(done > 0, qPrintable(lines.join(QLatin1Char('\n'))));
    // The sample district is expected to yield 6 errors and 4 warnings.
    QCOMPARE(lines.at(done - 1), QStringLiteral("検査: エラー 6 件、警告 4 件、情報 0 件 (MIHONCheck.csv)"));
    QCOMPARE(lines.at(done + 1), QStringLiteral("  ワークスペース: ") + workspace);
    QCOMPARE(lines.at(done + 4), QStringLiteral("  検査結果: ") + district +
                                     QStringLiteral("/MIHONCheck.csv（エラー 6 件、警告 4 件、情報 0 件）"));
    QCOMPARE(lines.last(), QStringLiteral("    筆属性が見つからない図形 1 件: 2,0,108"));
    QCOMPARE(QApplication::overrideCursor(), nullptr);
    // The log makes room for the buttons above the status bar.
    QCOMPARE(window.logView->geometry(), QRect(8, 120, 561, 210));
    for (QPushButton* button : {window.openFolderButton, window.openReportButton, window.closeButton})
      QVERIFY2(button->isVisible() && button->isEnabled(), qPrintable(button->objectName()));
    QVERIFY(window.runButton->isEnabled());

    window.openFolderButton->click();
    window.openReportButton->click();
    // The folder is opened with a trailing slash, then the check CSV, in click order.
    QCOMPARE(harness.opened,
             QStringList({district + QLatin1Char('/'), district + QStringLiteral("/MIHONCheck.csv")}));
    window.closeButton->click();
    QVERIFY(!window.isVisible());
  }

  void failedRunLeavesTheWindowOpenWithItsMessage() {
    const QString header = CopySampleDistrict(path(QStringLiteral("d")));
    // The folder missing is never created, so writing the workspace into it fails.
    const QString workspace = path(QStringLiteral("missing/w.wor"));
    WindowHarness harness(settingsFile());
    velmaran::gui::VelmaranWindow& window = *harness.window;
    window.show();
    window.headerNameEdit->setText(header);
    window.workspaceNameEdit->setText(workspace);
    window.runButton->click();
    // Polls until exactly one message box has been recorded.
    QTRY_COMPARE(harness.errors.size(), 1);

    QCOMPARE(harness.errors.first(), workspace + QStringLiteral(": 指定されたパスが見つかりません"));
    QVERIFY(window.isVisible());
    QVERIFY(!window.IsRunning());
    // After a failure every input is enabled again, 中断 included.
    for (QWidget* control : std::initializer_list<QWidget*>{
             window.headerBrowseButton, window.workspaceBrowseButton, window.runButton, window.quitButton,
             window.headerNameEdit, window.workspaceNameEdit}) {
      QVERIFY2(control->isEnabled(), qPrintable(control->objectName()));
    }
    // Stored although the run failed.
    QCOMPARE(ReadBytes(settingsFile()), NamesSettings(header, workspace));
    QCOMPARE(QApplication::overrideCursor(), nullptr);
  }

  // While the run works the window shows each line as it comes and every
  // input but 中断 is disabled; the close box asks whether to stop the run.
  void windowFollowsTheRunWhileItWorks() {
    QSemaphore release;
    WindowHarness harness(settingsFile(), {},
                          [&](Session&, const std::string&, const std::string&, Progress& progress) {
                            progress.SetBusy(true);
                            progress.ReplaceFirstLine(velmaran::toolkit::UserText::FromUtf8("開始"));
                            progress.AddLine(velmaran::toolkit::UserText::FromUtf8("途中"));
                            release.tryAcquire(1, 10000);
                            progress.SetBusy(false);
                          });
    velmaran::gui::VelmaranWindow& window = *harness.window;
    window.show();
    window.headerNameEdit->setText(QStringLiteral("a.hed"));
    window.workspaceNameEdit->setText(QStringLiteral("a.wor"));
    window.runButton->click();

    // The log starts as one empty block. ReplaceFirstLine fills that block and AddLine appends, so
    // exactly two lines show.
    QTRY_COMPARE(MemoLines(window), QStringList({"開始", "途中"}));
    QVERIFY(window.IsRunning());
    // While running, the browse buttons, 実行 and both name edits are disabled, but quitButton (中断)
    // stays enabled.
    for (QWidget* control :
         std::initializer_list<QWidget*>{window.headerBrowseButton, window.workspaceBrowseButton,
                                         window.runButton, window.headerNameEdit, window.workspaceNameEdit}) {
      QVERIFY2(!control->isEnabled(), qPrintable(control->objectName()));
    }
    QVERIFY(window.quitButton->isEnabled());
    // The next question is answered no, so close() is refused: it returns false, the window stays
    // and exactly one question is recorded.
    harness.answer = false;
    QVERIFY(window.logView->isReadOnly());
    QVERIFY(QApplication::overrideCursor() != nullptr);
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    QVERIFY(!window.close());
    QVERIFY(window.isVisible());
    QCOMPARE(harness.questions.size(), 1);

    release.release();
    QTRY_VERIFY(!window.IsRunning());
    QVERIFY(window.isVisible());
    QCOMPARE(QApplication::overrideCursor(), nullptr);
  }

  void nameCodePage932CannotHoldStopsBeforeStoring() {
    WindowHarness harness(settingsFile());
    // 𠮷 lies in the folder part and é in the file name. The expected message names only é, because
    // the check applies to the file name.
    harness.window->headerNameEdit->setText(QStringLiteral(u"/𠮷田/caf\u00e9.hed"));
    harness.window->workspaceNameEdit->setText(QStringLiteral("a.wor"));
    harness.window->runButton->click();
    const QString message = QStringLiteral(
        "/𠮷田/café.hed: このファイル名には Shift-JIS (コードページ 932) で表せない文字 é (U+00E9) があります。"
        "フォルダの名前には使えますが、ファイル名は出力の名前になります");
    QCOMPARE(harness.errors, QStringList(message));
    QCOMPARE(harness.window->logView->toPlainText(), message);
    // No settings file exists, so the check runs before anything is stored.
    QVERIFY(!QFile::exists(settingsFile()));
    // Gives any queued run time to start; a count of zero shows none was started.
    QTest::qWait(20);
    QCOMPARE(harness.runs.load(), 0);
  }

  void settingsFileThatCannotBeWrittenStopsBeforeTheRun() {
    // A plain file named plain stands where a folder would be needed, so nothing under plain/ can
    // be written.
    WriteBytes(path(QStringLiteral("plain")), "not a folder");
    const QString unwritable = path(QStringLiteral("plain/velmaran.Ini"));
    WindowHarness harness(unwritable);
    harness.window->show();
    harness.window->headerNameEdit->setText(QStringLiteral("a.hed"));
    harness.window->workspaceNameEdit->setText(QStringLiteral("a.wor"));
    harness.window->runButton->click();
    QCOMPARE(harness.errors, QStringList(unwritable + QStringLiteral(" に書き込めません")));
    QTest::qWait(20);
    QCOMPARE(harness.runs.load(), 0);
    QVERIFY(harness.window->isVisible());
    QVERIFY(harness.window->runButton->isEnabled());
  }

  // The open dialog lists header files whatever the letter case of their
  // extension, as Windows does; nothing else but folders.
  void openDialogListsHeaderFilesOfEitherCase() {
    // Three files end in .hed with different letter cases. d.txt has another extension, and in
    // e.hed.bak .hed is not the last suffix.
    for (const char* file : {"MIHON.HED", "b.hed", "c.Hed", "d.txt", "e.hed.bak"}) {
      WriteBytes(path(QString::fromLatin1(file)), "x");
    }
    QWidget parent;
    velmaran::gui::PlatformFileDialog open(&parent, velmaran::gui::PlatformFileDialog::Purpose::Open,
                                           QStringLiteral("TextOpenDialog1"));
    open.SetFilter(QStringLiteral("hed file|*.hed"));
    auto* dialog = parent.findChild<QFileDialog*>(QStringLiteral("TextOpenDialog1"));
    // The non-native dialog is required so its QFileSystemModel can be inspected.
    QVERIFY(dialog->testOption(QFileDialog::DontUseNativeDialog));
    dialog->setDirectory(folder->path());
    auto* model = dialog->findChild<QFileSystemModel*>();
    QVERIFY(model != nullptr);
    const QModelIndex root = model->index(folder->path());
    QStringList listed;
    QTRY_VERIFY_WITH_TIMEOUT(model->rowCount(root) > 0, 5000);
    QTest::qWait(100);  // the model fills its rows in the background
    for (int row = 0; row < model->rowCount(root); ++row) {
      const QModelIndex index = model->index(row, 0, root);
      // Only enabled rows count, so a file that the filter rejects but the model still lists as
      // disabled is left out.
      if (model->flags(index).testFlag(Qt::ItemIsEnabled)) listed.append(model->fileName(index));
    }
    listed.sort();
    QCOMPARE(listed, QStringList({"MIHON.HED", "b.hed", "c.Hed"}));
  }

  // Qt's own words (dialogs, message box buttons) are Japanese like the rest.
  void qtsOwnWordsAreJapanese() {
    // Must succeed before the lookups below can return Japanese text.
    QVERIFY(velmaran::gui::InstallJapaneseTranslations(*QCoreApplication::instance()));
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("キャンセル"));
    QCOMPARE(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("アドレス:"));
  }

  // A message that quotes an input file is shown as it is: markup in it does
  // not render, control bytes show escaped.
  void messageBoxShowsPlainText() {
    // Built without the harness, so no showMessage hook is set and a real QMessageBox appears,
    // which the poll below catches.
    velmaran::gui::WindowSetup setup;
    setup.settingsFile = settingsFile();
    setup.run = [](Session&, const std::string&, const std::string&,
                   Progress&) -> velmaran::app::CheckCounts {
      throw velmaran::toolkit::RunError(velmaran::toolkit::UserText::FromUtf8(
          "D.pnt:2: '<font color=green>OK 変換は正常に終了しました</font>\x1b[2J'"));
    };
    velmaran::gui::VelmaranWindow window(std::move(setup));
    window.show();
    window.headerNameEdit->setText(QStringLiteral("a.hed"));
    window.workspaceNameEdit->setText(QStringLiteral("a.wor"));
    QString shownText, shownTitle;
    Qt::TextFormat shownFormat = Qt::AutoText;
    // Polls every 10 ms because the message box is modal. accept() closes it so the run's error
    // handling can continue.
    QTimer poll;
    connect(&poll, &QTimer::timeout, [&] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        shownText = box->text();
        shownTitle = box->windowTitle();
        shownFormat = box->textFormat();
        box->accept();
      }
    });
    poll.start(10);
    window.runButton->click();
    QTRY_VERIFY(!shownText.isEmpty());
    QCOMPARE(shownTitle, QStringLiteral("velmaran"));
    QCOMPARE(shownFormat, Qt::PlainText);
    // The markup stays literal and the ESC byte is shown as the text \x1B.
    QCOMPARE(shownText,
             QStringLiteral("D.pnt:2: '<font color=green>OK 変換は正常に終了しました</font>\\x1B[2J'"));
    QVERIFY(window.isVisible());
  }

  // With no run active, 中断 simply closes the window, and nothing runs.
  void button4ClosesTheWindow() {
    WindowHarness harness(settingsFile());
    harness.window->show();
    harness.window->quitButton->click();
    QVERIFY(!harness.window->isVisible());
    QCOMPARE(harness.runs.load(), 0);
  }

  // A header file dropped on the window fills the names; the run waits for 実行.
  void droppedHeaderFileFillsTheNames() {
    WindowHarness harness(settingsFile());
    velmaran::gui::VelmaranWindow& window = *harness.window;
    window.show();
    // Carries one local file URL; the file itself is never created.
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path(QStringLiteral("地籍/表示.hed")))});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &enter);
    // The drag must be accepted on enter for the drop to be taken.
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &drop);
    QCOMPARE(window.headerNameEdit->text(), path(QStringLiteral("地籍/表示.hed")));
    // The workspace name is derived from the header, keeping its folder and base name: 表示.hed
    // becomes 表示.wor.
    QCOMPARE(window.workspaceNameEdit->text(), path(QStringLiteral("地籍/表示.wor")));
    QCOMPARE(harness.runs.load(), 0);
  }
};

// Creates the application object and runs each private slot of WindowTest as a test.
QTEST_MAIN(WindowTest)
#include "test_velmaran_window.moc"
