#pragma once
// The program's own version information: product name, legal notice and file version
// (dotted, "1.0.0.1"). Each is empty when the stored value is missing.

#include <QString>

QString GetProductName();
QString GetLegalCopyright();
QString GetFileVersion();

// "3, 1, 4, 15" -> "3.1.4.15": the stored text split at each ", ", joined with ".".
QString JoinVersionText(const QString& stored);
