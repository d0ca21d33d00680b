#pragma once
// Files for the window's tests: the sample district in a folder of the test,
// and settings files written in code page 932.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace velmaran::testing {

QByteArray ReadBytes(const QString& file);
void WriteBytes(const QString& file, const QByteArray& bytes);

// Copies the sample district (examples/sample/MIHON.*) into the folder, made
// when missing; returns the name of its .hed file.
QString CopySampleDistrict(const QString& folder);

// Lines given in UTF-8, each ended by CR LF, in code page 932.
QByteArray Cp932Lines(const QStringList& lines);

// A settings file holding only the two names of section "ファイル".
QByteArray NamesSettings(const QString& headerName, const QString& workspaceName);

}  // namespace velmaran::testing
