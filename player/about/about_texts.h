#pragma once
// The About box's texts and its dialog-unit layout, without a window.

#include <QFontMetrics>
#include <QRect>
#include <QString>

// "Version" and the file version: the full dotted version when `full`, otherwise the part
// before its last "." ("Version 3.1.4" of 3.1.4.15).
QString AboutVersionLine(const QString& fileVersion, bool full);

// "About " and the product name.
QString AboutCaption(const QString& productName);

// The licence notice shown under the version block.
QString AboutLicenceText();

// Dialog units of a dialog font: a quarter of the average character width across, an
// eighth of the character height down.
struct DialogUnits {
    double baseX = 6;   // average character width in pixels
    double baseY = 13;  // character height in pixels

    static DialogUnits Of(const QFontMetrics& metrics);
    QRect ToPixels(int x, int y, int width, int height) const;
};
