/*
 * Helpers that give the window's tests their files: byte reads and writes that throw
 * std::runtime_error on failure, a fresh copy of the sample district, and settings files in code
 * page 932 built line by line through Cp932Lines.
 */
#include "gui_test_files.h"

#include <QDir>
#include <QFile>
#include <stdexcept>

#include "toolkit/cp932.h"

namespace velmaran::testing {

QByteArray ReadBytes(const QString& file) {
  QFile in(file);
  if (!in.open(QIODevice::ReadOnly)) throw std::runtime_error("cannot read " + file.toStdString());
  return in.readAll();
}

void WriteBytes(const QString& file, const QByteArray& bytes) {
  QFile out(file);
  // A short write counts as a failure too, so a test never goes on with a half-written settings
  // file.
  if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(bytes) != bytes.size()) {
    throw std::runtime_error("cannot write " + file.toStdString());
  }
}

QString CopySampleDistrict(const QString& folder) {
  QDir target(folder);
  target.mkpath(QStringLiteral("."));
  QDir sample(QStringLiteral(VELMARAN_SOURCE_DIR "/examples/sample"));
  for (const QString& file : sample.entryList({QStringLiteral("MIHON.*")}, QDir::Files)) {
    // QFile::copy refuses to overwrite an existing file, so any earlier copy is removed first.
    QFile::remove(target.filePath(file));
    if (!QFile::copy(sample.filePath(file), target.filePath(file))) {
      throw std::runtime_error("cannot copy " + file.toStdString());
    }
  }
  return target.filePath(QStringLiteral("MIHON.hed"));
}

QByteArray Cp932Lines(const QStringList& lines) {
  QByteArray bytes;
  for (const QString& line : lines)
    bytes += QByteArray::fromStdString(toolkit::Sjis(line.toStdString())) + "\r\n";
  return bytes;
}

QByteArray NamesSettings(const QString& headerName, const QString& workspaceName) {
  return Cp932Lines({QStringLiteral("[ファイル]"), QStringLiteral("地籍フォーマット２０００名=") + headerName,
                     QStringLiteral("ＭａｐＩｎｆｏワーク名=") + workspaceName});
}

}  // namespace velmaran::testing
