#pragma once
// How the names in a jacket become files and resources. Jackets were written for a
// platform whose paths use "\" and drive letters and whose file names ignore case.

#include <QByteArray>
#include <QString>

// A jacket file path with every "\" taken as a folder separator.
QString JacketFilePath(const QString& path);

// The file a bitmap name of a jacket file stands for. "\" separates folders; a relative
// name lies in the jacket's folder; a drive path ("C:\...\Buttons.bmp") cannot name a file
// here, so its last component is looked for in the jacket's folder. When the file does not
// exist as written, a file whose name differs only in case is taken.
QString ResolveJacketBitmapPath(const QString& jacketFolder, const QByteArray& name);

// The part of a name after its last "\" (or "/").
QString BareBitmapName(const QString& name);

// The Qt resource of a built-in jacket text: ":/jackets/<name>".
QString JacketResourcePath(const QString& name);
