#pragma once
// Jacket folders for tests: a jacket file with CR LF lines and "\" paths, and real BMP
// files for every section, written into a temporary folder.

#include <QByteArray>
#include <QDir>
#include <QString>
#include <QStringList>

namespace jacket_fixture {

// The lines of a complete small jacket file whose bitmaps lie in "Bitmaps\" below it.
QStringList JacketLines();

// Joins lines with CR LF (or another line end) and writes them to path.
bool WriteJacket(const QString& path, const QStringList& lines, const QByteArray& lineEnd = "\r\n");

// Writes the bitmaps JacketLines() names into folder/Bitmaps (with the file names' case as
// given by upperCase) and returns the names written.
QStringList WriteJacketBitmaps(const QString& folder);

// Writes the bitmaps the built-in jackets name (Buttons.bmp, Panel-Advanced.bmp, ...) into
// folder, as a current folder for the built-in jackets' file fallback.
void WriteBuiltInBitmaps(const QString& folder);

// A small real BMP of the given size, 24 bits, with a recognisable colour.
QByteArray SolidBitmap(int width, int height, unsigned rgb);

}  // namespace jacket_fixture
