/*
 * Answers the bitmap interface with fixed results and does no drawing or loading. Loading and
 * copying report false and leave the image and failure text as passed in, while the drawing
 * functions return without touching their target. The display counts as one without a palette, so
 * palette queries give null or 0.
 */
#include "jacket/bitmap_utils.h"

bool IsPaletteDisplay() {
    return false;
}
CSharedPalette::CSharedPalette() {}
CSharedPalette::CSharedPalette(const CSharedPalette&) {}
CSharedPalette::~CSharedPalette() {}
const AppPalette* CSharedPalette::GetPalette() {
    return nullptr;
}
int CSharedPalette::InstanceCount() {
    return 0;
}
int CreateAppPalette(int) {
    return 0;
}
const AppPalette* SelectAppPalette(QPainter*, const AppPalette*, bool) {
    return nullptr;
}
QString BitmapResourcePath(const QString& name) {
    return name;
}
// The number becomes its decimal text, so 105 gives "105".
QString BitmapResourcePath(int id) {
    return QString::number(id);
}
bool LoadBitmapFromStream(QImage&, QIODevice&, bool, qint64, QString*) {
    return false;
}
bool LoadJacketBitmap(const QString&, QImage&, qint64, bool, QString*) {
    return false;
}
bool LoadImageBitmap(const QString&, QImage&, const QString&) {
    return false;
}
bool LoadImageBitmap(int, QImage&) {
    return false;
}
bool CopyBitmap(QImage&, const QImage&) {
    return false;
}
void DrawTransparent(QImage&, const QImage&, QRgb) {}
void DrawTransparentPiece(QImage&, const QImage&, const QPoint*, int, std::optional<QRgb>) {}
// Reports success although nothing is painted, unlike the loaders, so the result does not show
// whether pixels changed.
bool FillRegionWithBitmap(const QImage&, const QRegion&, QPainter&, bool, bool, const QRect*) {
    return true;
}
std::optional<QRegion> CreateRegionFromBitmap(const QImage&, QRgb, QRgb) {
    return std::nullopt;
}
