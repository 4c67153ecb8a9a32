/*
 * Sets the bits of a small letter table as pixels, each character in a cell four pixels wide, a
 * spacing that Draw and Width share.
 */
#include "pixel_font.h"

#include <QHash>

namespace pixelfont {

namespace {

// Each letter: five rows of three bits, the high bit on the left.
const QHash<QChar, QList<int>>& Letters() {
    static const QHash<QChar, QList<int>> letters = {
        {'A', {2, 5, 7, 5, 5}}, {'B', {6, 5, 6, 5, 6}}, {'C', {3, 4, 4, 4, 3}},
        {'D', {6, 5, 5, 5, 6}}, {'E', {7, 4, 6, 4, 7}}, {'F', {7, 4, 6, 4, 4}},
        {'G', {3, 4, 5, 5, 3}}, {'H', {5, 5, 7, 5, 5}}, {'I', {7, 2, 2, 2, 7}},
        {'L', {4, 4, 4, 4, 7}}, {'M', {5, 7, 7, 5, 5}}, {'N', {6, 5, 5, 5, 5}},
        {'O', {2, 5, 5, 5, 2}}, {'P', {6, 5, 6, 4, 4}}, {'R', {6, 5, 6, 5, 5}},
        {'S', {3, 4, 2, 1, 6}}, {'T', {7, 2, 2, 2, 2}}, {'U', {5, 5, 5, 5, 7}},
        {'V', {5, 5, 5, 5, 2}}, {'X', {5, 5, 2, 5, 5}}, {'Y', {5, 5, 2, 2, 2}},
        {'0', {7, 5, 5, 5, 7}}, {'1', {2, 6, 2, 2, 7}}, {'2', {6, 1, 2, 4, 7}},
        {'3', {6, 1, 2, 1, 6}}, {'4', {5, 5, 7, 1, 1}}, {'5', {7, 4, 6, 1, 6}},
        {'6', {3, 4, 7, 5, 7}}, {'7', {7, 1, 2, 2, 2}}, {'8', {7, 5, 7, 5, 7}},
        {'9', {7, 5, 7, 1, 6}}, {'-', {0, 0, 7, 0, 0}}, {' ', {0, 0, 0, 0, 0}},
    };
    return letters;
}

}  // namespace

int Width(const QString& text) {
    // Four columns a character, less the blank one after the last: three characters take 11.
    // Without the test, empty text would give -1.
    return text.isEmpty() ? 0 : int(text.size()) * 4 - 1;
}

int Draw(QImage& image, QPoint origin, const QString& text, const QColor& colour) {
    int x = origin.x();
    for (const QChar ch : text) {
        // A character not in the table, such as a lower-case letter, gives an empty list: nothing
        // is drawn, but its cell is still passed over.
        const auto rows = Letters().value(ch);
        for (int r = 0; r < rows.size(); ++r) {
            for (int c = 0; c < 3; ++c) {
                // 4 >> c tests the bits from left to right, so 5 sets columns 0 and 2.
                if (rows[r] & (4 >> c)) {
                    const QPoint pt(x + c, origin.y() + r);
                    if (image.rect().contains(pt))
                        image.setPixel(pt, colour.rgb());
                }
            }
        }
        x += 4;
    }
    return Width(text);
}

}  // namespace pixelfont
