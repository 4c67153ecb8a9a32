#pragma once
// Writes device-independent bitmap files the way the jacket engine reads them: a 14-byte
// file header, a 40-byte info header, bottom-up rows padded to four bytes.

#include <QImage>
#include <QString>

// 24 bits per pixel, no colour table.
bool WriteBmp24(const QImage& image, const QString& path);

// 8 bits per pixel with a 256-entry colour table; image must be Format_Indexed8.
bool WriteBmp8(const QImage& image, const QString& path);
