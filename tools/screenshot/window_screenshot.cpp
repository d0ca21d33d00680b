// velmaran-screenshot: pictures of the window for the documentation.
//
//   velmaran-screenshot OUTPUT-FOLDER SAMPLE-HED-FILE
//
// writes window.png (names filled in, waiting for the user),
// window-compare.png (the comparison form, its names filled in) and
// window-unattended.png (an unattended run of the sample district, caught
// while its progress lines come in). Meant for a display without a window
// manager (Xvfb), so it draws the window's caption bar itself.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QThread>
#include <iostream>

#include "app/settings.h"
#include "gui/comparison_dialog.h"
#include "gui/velmaran_window.h"
#include "gui/window_fonts.h"
#include "toolkit/io_error.h"
#include "window/window_text.h"

namespace {

using velmaran::gui::VelmaranWindow;

constexpr int kCaptionHeight = 26;
// The unattended picture is taken once this many progress lines are shown.
constexpr int kLinesBeforePicture = 5;

// The window's client area under a plain caption bar with its title and close box.
QImage WithCaption(QWidget& window) {
  QPixmap client = window.grab();
  QImage image(client.width() + 2, client.height() + kCaptionHeight + 1, QImage::Format_RGB32);
  image.fill(QColor(96, 96, 96));
  QPainter painter(&image);
  QRect caption(1, 1, client.width(), kCaptionHeight - 1);
  painter.fillRect(caption, QColor(44, 72, 117));
  painter.setPen(Qt::white);
  painter.setFont(velmaran::gui::WindowFont(13));
  painter.drawText(caption.adjusted(8, 0, -32, 0), Qt::AlignVCenter | Qt::AlignLeft, window.windowTitle());
  painter.drawText(QRect(caption.right() - 26, caption.top(), 26, caption.height()), Qt::AlignCenter,
                   QStringLiteral("×"));
  painter.drawPixmap(1, kCaptionHeight, client);
  return image;
}

bool Save(QWidget& window, const QString& file) {
  if (WithCaption(window).save(file)) {
    std::cout << "wrote " << file.toStdString() << '\n';
    return true;
  }
  std::cerr << "velmaran-screenshot: cannot write " << file.toStdString() << '\n';
  return false;
}

// Waits until the window system has shown the window.
void ShowAndSettle(QWidget& window) {
  window.show();
  for (int i = 0; i < 20; ++i) {
    QApplication::processEvents();
    QThread::msleep(20);
  }
}

bool WaitingWindow(const QString& output, const QString& settingsFile) {
  velmaran::gui::WindowSetup setup;
  setup.settingsFile = settingsFile;
  VelmaranWindow window(std::move(setup));
  window.headerNameEdit->setText(QStringLiteral("/home/tanaka/地籍調査/MIHON.hed"));
  window.workspaceNameEdit->setText(QStringLiteral("/home/tanaka/地籍調査/MapInfo/MIHON.wor"));
  ShowAndSettle(window);
  return Save(window, output);
}

bool ComparisonForm(const QString& output) {
  QWidget owner;
  velmaran::gui::ComparisonDialog form(
      &owner, [](const velmaran::window::FileFilter&, bool) { return std::optional<std::string>(); });
  form.SetChoice({"/home/tanaka/地籍調査/2026-09 納品/MIHON.hed",
                  "/home/tanaka/地籍調査/2026-12 再納品/MIHON.hed", "/home/tanaka/地籍調査/比較.html",
                  "/home/tanaka/地籍調査/補正指示.csv"});
  ShowAndSettle(form);
  return Save(form, output);
}

bool UnattendedWindow(const QString& output, const QTemporaryDir& folder, const QString& sampleHed) {
  // The sample district beside its own settings file, as a scheduled run would have it.
  QFileInfo sample(sampleHed);
  for (const QFileInfo& file :
       sample.dir().entryInfoList({sample.completeBaseName() + QStringLiteral(".*")})) {
    QFile::copy(file.filePath(), folder.filePath(file.fileName()));
  }
  const QString settings = folder.filePath(QStringLiteral("run.Ini"));
  velmaran::app::SaveFileNames(
      velmaran::window::SettingsFileForCore(settings.toStdString()),
      velmaran::toolkit::Cp932FileName(folder.filePath(sample.fileName()).toStdString()),
      velmaran::toolkit::Cp932FileName(folder.filePath(QStringLiteral("out/MIHON.wor")).toStdString()));
  QDir(folder.path()).mkdir(QStringLiteral("out"));

  velmaran::gui::WindowSetup setup;
  setup.settingsFile = folder.filePath(QStringLiteral("velmaran.Ini"));
  setup.arguments = {QStringLiteral("-M"), settings};
  bool saved = false;
  setup.showMessage = [](QWidget*, const QString& message) {
    std::cerr << "velmaran-screenshot: the run stopped: " << message.toStdString() << '\n';
    QCoreApplication::exit(1);
  };
  VelmaranWindow window(std::move(setup));
  QObject::connect(window.logView, &QPlainTextEdit::textChanged, [&] {
    if (!saved && window.logView->blockCount() >= kLinesBeforePicture) saved = Save(window, output);
  });
  window.show();
  return QApplication::exec() == 0 && saved;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  if (argc != 3) {
    std::cerr << "Usage: velmaran-screenshot OUTPUT-FOLDER SAMPLE-HED-FILE\n";
    return 2;
  }
  QDir output(QString::fromLocal8Bit(argv[1]));
  QTemporaryDir folder;
  bool ok = WaitingWindow(output.filePath(QStringLiteral("window.png")),
                          folder.filePath(QStringLiteral("velmaran.Ini")));
  ok = ComparisonForm(output.filePath(QStringLiteral("window-compare.png"))) && ok;
  ok = UnattendedWindow(output.filePath(QStringLiteral("window-unattended.png")), folder,
                        QString::fromLocal8Bit(argv[2])) &&
       ok;
  return ok ? 0 : 1;
}
