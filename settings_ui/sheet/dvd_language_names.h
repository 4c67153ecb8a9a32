#pragma once
// The eleven entries of the preferred-language list: "DVD Disc Default" and ten
// languages, each with its flag icon.

#include <QIcon>
#include <QString>

inline constexpr int kDvdLanguageCount = 11;

// The name of entry i (0 "DVD Disc Default"); empty outside 0..10.
QString DvdLanguageName(int index);
// The flag of entry i.
QIcon DvdLanguageFlag(int index);
// The entry of a name, or -1.
int DvdLanguageIndex(const QString& name);
