/*
 * Rebuilds in memory how the panels and the window look on screen and saves them as PNG sheets.
 * WritePreviews drives this: ComposePanel paints buttons, sliders and texts onto a copy of the
 * panel bitmap, ComposeWindow sets that panel in a frame, and LabelledColumn stacks results under
 * captions. Transparency rests on a key colour, which KeyOf reads from a bitmap's bottom right
 * pixel and DrawKeyed leaves out. PictureSheet stands apart: it returns a sheet and saves nothing.
 */
#include "preview.h"

#include <QDir>
#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <functional>

#include "button_icons.h"
#include "look.h"

namespace {

using layout::Control;
using layout::Jacket;

const QColor kSheet(0x15, 0x17, 0x1A);
const QColor kLabel(0xB8, 0xC0, 0xC8);

// The fast transform repeats pixels, so each becomes an exact square with no blended colours at
// the edges.
QImage Scaled(const QImage& img, int factor) {
    return img.scaled(img.size() * factor, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

// That one pixel decides which colour counts as transparent, so it must stay free of artwork. Pass
// the whole bitmap, not a piece cut from it, whose corner may belong to the picture.
QRgb KeyOf(const QImage& bitmap) {
    return bitmap.pixel(bitmap.width() - 1, bitmap.height() - 1);
}

// Copies src onto dst at pos, skipping pixels that equal key.
void DrawKeyed(QImage& dst, const QImage& src, QPoint pos, QRgb key, const QImage* shape = nullptr,
               QRgb shapeKey = 0) {
    for (int y = 0; y < src.height(); ++y) {
        for (int x = 0; x < src.width(); ++x) {
            const QPoint d = pos + QPoint(x, y);
            if (!dst.rect().contains(d))
                continue;
            // With a shape, the mask alone decides: key is ignored, and a src pixel in the key
            // colour is still painted where the shape has another colour. The shape is read at
            // src's coordinates, so it must be at least as large.
            if (shape && shape->pixel(x, y) == shapeKey)
                continue;
            const QRgb p = src.pixel(x, y);
            if (!shape && p == key)
                continue;
            dst.setPixel(d, p);
        }
    }
}

// A button as the skinned button paints it: its state image through the region of
// its normal image.
void DrawButton(QImage& panel, const QImage& strip, const Control& c, ButtonState state) {
    // States lie below one another, each as high as the control: with a height of 20, state 2
    // starts 40 pixels below c.bitmap. The outline comes from the normal image whatever the state,
    // so all states cover the same pixels.
    const QImage normal = strip.copy(c.bitmap.x(), c.bitmap.y(), c.app.width(), c.app.height());
    const QImage face = strip.copy(c.bitmap.x(), c.bitmap.y() + int(state) * c.app.height(),
                                   c.app.width(), c.app.height());
    DrawKeyed(panel, face, c.app.topLeft(), 0, &normal, KeyOf(strip));
}

// A horizontal slider as the skinned slider paints it at position fraction pos.
void DrawSlider(QImage& panel, const QImage& sliders, const Control& c, double pos, bool enabled) {
    const QRgb key = KeyOf(sliders);
    const QImage channel = sliders.copy(QRect(c.bitmap, c.app.size()));
    const QImage filled = sliders.copy(QRect(c.bitmap + QPoint(0, c.app.height()), c.app.size()));
    const QImage thumb = sliders.copy(c.thumb);
    QImage off = channel;
    // The thumb's left edge travels the channel's width less the thumb's own, which keeps the
    // thumb inside at 1. A channel of 258 and a thumb of 11 at 0.37 give qRound(91.39) = 91.
    const int thumbLeft = qRound(pos * (c.app.width() - thumb.width()));
    // A disabled slider shows no thumb, so the fill runs on to where its middle would be: 91 + 5 =
    // 96 in the same case.
    const int fillTo = enabled ? thumbLeft : thumbLeft + thumb.width() / 2;
    // At 0 the channel stays bare; without this test a disabled slider would show half a thumb's
    // width of fill.
    if (pos > 0) {
        QPainter p(&off);
        p.drawImage(QRect(0, 0, fillTo, c.app.height()), filled,
                    QRect(0, 0, fillTo, c.app.height()));
    }
    if (enabled)
        DrawKeyed(off, thumb, QPoint(thumbLeft, 0), key);
    // The empty channel is the mask, so fill and thumb appear only where the channel itself is not
    // in the key colour.
    DrawKeyed(panel, off, c.app.topLeft(), 0, &channel, key);
}

// Returns the first match, or null when the font lacks the character. The pointer leads into
// text.glyphs and holds only while that list is unchanged.
const Glyph* FindGlyph(const TextCharacters& text, char ch) {
    for (const Glyph& g : text.glyphs)
        if (g.character == ch)
            return &g;
    return nullptr;
}

// An info control's text as the info control paints it with the bitmap font.
void DrawText(QImage& panel, const TextCharacters& text, const Control& c, const QString& s) {
    const QRgb key = KeyOf(text.bitmap);
    // The first pass measures and the second draws. Both skip characters without a glyph, so the
    // width fits what is drawn; if none has a glyph, the image is null and the panel stays as it
    // was.
    int width = 0, height = 0;
    for (QChar ch : s) {
        if (const Glyph* g = FindGlyph(text, ch.toLatin1())) {
            width += g->rect.width();
            height = std::max(height, g->rect.height());
        }
    }
    height = std::max(height, c.app.height());
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(key);
    int x = 0;
    for (QChar ch : s) {
        const Glyph* g = FindGlyph(text, ch.toLatin1());
        if (!g)
            continue;
        QPainter p(&image);
        p.drawImage(QPoint(x, 0), text.bitmap.copy(g->rect));
        x += g->rect.width();
    }
    // The dots go over the end of the text, from the control's right edge inwards: a control of
    // 100 and a dot of 5 put them at 95, 90 and 85. The cut below removes what lies beyond.
    bool ellipsis = (c.flags & layout::kEndEllipsis) && width > c.app.width();
    if (ellipsis) {
        if (const Glyph* dot = FindGlyph(text, '.')) {
            QPainter p(&image);
            for (int i = 1; i <= 3; ++i)
                p.drawImage(QPoint(c.app.width() - i * dot->rect.width(), 0),
                            text.bitmap.copy(dot->rect));
        }
    }
    // A text of 60 in a control of 100 starts at 20. One of 120 gives -10, which is held at 0
    // below, so a long text begins at the left edge and loses its right end.
    const int ox = (c.flags & layout::kCenterHorizontally) ? (c.app.width() - width) / 2 : 0;
    const int oy = (c.flags & layout::kCenterVertically) ? (c.app.height() - height) / 2 : 0;
    QImage clipped = image.copy(0, 0, std::min(width, c.app.width() - std::max(ox, 0)),
                                std::min(height, c.app.height()));
    DrawKeyed(panel, clipped, c.app.topLeft() + QPoint(std::max(ox, 0), std::max(oy, 0)), key);
}

const Control* Find(const QList<Control>& list, int id) {
    for (const Control& c : list)
        if (c.id == id)
            return &c;
    return nullptr;
}

// The buttons shown at each place in a typical moment: a DVD title playing.
QList<int> ShownButtons(const Jacket& j) {
    // This is also the order of painting, so a later button covers an earlier one where they
    // overlap. Only 23 and 26 are checked against the jacket here; ComposePanel skips other ids it
    // cannot find.
    QList<int> ids = {2, 3, 8, 7, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 24, 25};
    for (int id : {23, 26}) {
        const Control* c = Find(j.buttons, id);
        if (c && !(c->flags & layout::kNeverShow))
            ids.append(id);
    }
    return ids;
}

// What varies between previews of one jacket. buttonState has no default and must be set before
// ComposePanel, since calling an empty std::function throws.
struct PanelState {
    std::function<ButtonState(int)> buttonState;
    bool slidersEnabled = true;
    bool texts = true;
};

QImage ComposePanel(const JacketBitmaps& art, const Jacket& j, const PanelState& st) {
    // More than one info control marks the advanced jacket; WritePreviews uses the same test to
    // choose its file names.
    const QImage& panelBitmap = j.infos.size() > 1 ? art.panelAdvanced : art.panelBasic;
    QImage panel = panelBitmap.copy(0, 0, j.panel.width(), j.panel.height());
    for (int id : ShownButtons(j)) {
        const Control* c = Find(j.buttons, id);
        if (c)
            DrawButton(panel, art.buttons, *c, st.buttonState(id));
    }
    // Taken by index, one for each slider, so a jacket may have at most three unless this array
    // grows too.
    const double positions[] = {0.37, 0.5, 0.72};
    for (int i = 0; i < j.sliders.size(); ++i)
        DrawSlider(panel, art.sliders, j.sliders[i], positions[i], st.slidersEnabled);
    if (st.texts) {
        const QMap<int, QString> texts = {
            {61, "01:23:45"},
            {62, "["},
            {63, "ENGLISH (DIRECTORS COMMENTS)"},
            {64, "FRENCH (NORMAL SIZED CHARACTERS)"},
            {65, "+"},
            {66, "TITLE:2"},
            {67, "CHAPTER:14"},
            {68, "ANGLE:1"},
            {69, "1.0X"},
            {70, "RATING:G"},
            {71, "ELAPSED"},
            {72, "~"},
            {73, "-"},
        };
        // An info id with no entry in the map gets an empty text, which paints nothing.
        for (const Control& c : j.infos) DrawText(panel, art.text, c, texts.value(c.id));
    }
    return panel;
}

// The panel inside a window frame, with a client area above it filled with the pattern.
QImage ComposeWindow(const JacketBitmaps& art, const QImage& panel, const QString& title,
                     bool active) {
    // From the top: frame 3, caption 18, video 150, panel, frame 3, so a panel 100 high makes H
    // 274. The new image is not cleared, so the parts painted below must cover all of it.
    const int dx = 3, dy = 3, caption = 18, videoH = 150;
    const int W = panel.width() + 2 * dx, H = panel.height() + videoH + caption + 2 * dy;
    QImage win(W, H, QImage::Format_RGB32);
    QPainter p(&win);
    auto piece = [&](int id) {
        for (const auto& f : layout::FramePieces())
            if (f.id == id)
                return art.nc.copy(f.rect);
        return QImage();
    };
    // Edges: tiled along, stretched across.
    const QImage top = piece(113), bottom = piece(114), left = piece(111), right = piece(112);
    // The last tile is cut to what remains: a span of 100 with a piece of 64 takes 64, then 36.
    // Bottom is stepped by top's width and right by left's height, so each pair must match. Pieces
    // 113 and 111 must exist, as a step of 0 would never end the loops.
    for (int x = dx; x < W - dx; x += top.width()) {
        p.drawImage(QRect(x, 0, std::min(top.width(), W - dx - x), dy), top,
                    QRect(0, 0, std::min(top.width(), W - dx - x), dy));
        p.drawImage(QRect(x, H - dy, std::min(bottom.width(), W - dx - x), dy), bottom,
                    QRect(0, 0, std::min(bottom.width(), W - dx - x), dy));
    }
    for (int y = dy; y < H - dy; y += left.height()) {
        const int h = std::min(left.height(), H - dy - y);
        p.drawImage(QRect(0, y, dx, h), left, QRect(0, 0, dx, h));
        p.drawImage(QRect(W - dx, y, dx, h), right, QRect(0, 0, dx, h));
    }
    p.drawImage(0, 0, piece(115));
    p.drawImage(W - dx, 0, piece(116));
    p.drawImage(0, H - dy, piece(117));
    p.drawImage(W - dx, H - dy, piece(118));
    // Caption: the system's gradient (here a dark slate caption colour fading to black).
    const QRect cap(dx, dy, W - 2 * dx, caption);
    QImage capImg(cap.size(), QImage::Format_RGB32);
    {
        QPainter c(&capImg);
        // The colour stops changing at five sixths of the width, 500 of 600, and the end colour
        // fills the rest. When inactive, both ends are equal and the caption is flat.
        QLinearGradient g(0, 0, cap.width() * 5 / 6.0, 0);
        const QColor start = active ? QColor(0x2D, 0x4A, 0x5E) : QColor(0x3A, 0x3E, 0x44);
        g.setColorAt(0, start);
        g.setColorAt(1, active ? QColor(0, 0, 0) : start);
        c.fillRect(capImg.rect(), g);
        QFont f(look::FontFamily(false));
        f.setPixelSize(11);
        f.setBold(true);
        c.setFont(f);
        c.setPen(active ? Qt::white : QColor(0xA0, 0xA6, 0xAD));
        // The title starts past the icon, which ends at 18, and stops 60 pixels before the right
        // edge, where the three buttons take 54.
        c.drawText(QRect(20, 0, cap.width() - 80, caption), Qt::AlignVCenter, title);
        // The window's small icon at 2, 1, as large as a caption button less two pixels.
        c.setRenderHint(QPainter::SmoothPixmapTransform);
        c.drawImage(QRect(2, 1, 16, 16), art.captionIcon);
        c.end();
    }
    const QRgb key = KeyOf(art.nc);
    const int bw = 18;
    auto button = [&](int id, int x, ButtonState s, bool deflateLeft) {
        // State images lie one rectangle height apart, below the normal one. The null test is
        // needed because copy with a null rectangle returns the whole bitmap.
        const QImage state = piece(id).isNull() ? QImage() : art.nc.copy([&] {
            for (const auto& f : layout::FramePieces())
                if (f.id == id)
                    return f.rect.translated(0, int(s) * f.rect.height());
            return QRect();
        }());
        QRect r(x, 0, bw, bw);
        // Each face becomes 16 by 14, with the two spare columns on the left or right. Measured
        // from the right edge, 119 covers 18 to 2, 121 covers 36 to 20 and 120 covers 52 to 36, so
        // the last two touch.
        r.adjust(deflateLeft ? 2 : 0, 2, deflateLeft ? 0 : -2, -2);
        // The default scaling takes the nearest pixel, so the key colour is not blended and still
        // matches exactly.
        DrawKeyed(capImg, state.scaled(r.size()), r.topLeft(), key);
    };
    button(119, cap.width() - bw, ButtonState::Normal, false);
    button(121, cap.width() - 2 * bw, active ? ButtonState::Hot : ButtonState::Normal, false);
    button(120, cap.width() - 3 * bw, ButtonState::Normal, true);
    p.drawImage(cap.topLeft(), capImg);
    // Client: the fill pattern, tiled, then the panel along the bottom.
    for (int y = dy + caption; y < H - dy - panel.height(); y += art.weave.height())
        for (int x = dx; x < W - dx; x += art.weave.width())
            p.drawImage(QRect(x, y, std::min(art.weave.width(), W - dx - x),
                              std::min(art.weave.height(), H - dy - panel.height() - y)),
                        art.weave,
                        QRect(0, 0, std::min(art.weave.width(), W - dx - x),
                              std::min(art.weave.height(), H - dy - panel.height() - y)));
    // The tiles above are cut at this same height, so pattern and panel meet without a gap.
    p.drawImage(dx, H - dy - panel.height(), panel);
    return win;
}

QImage LabelledColumn(const QList<std::pair<QString, QImage>>& rows, int gap) {
    int w = 0, h = 0;
    for (const auto& [label, img] : rows) {
        w = std::max(w, img.width());
        // A row is its image, 22 pixels for the label and one gap; a further gap goes on top. Two
        // images 100 high with a gap of 16 need 2 * 138 + 16 = 292.
        h += img.height() + 22 + gap;
    }
    QImage sheet(w + 2 * gap, h + gap, QImage::Format_RGB32);
    sheet.fill(kSheet);
    QPainter p(&sheet);
    QFont f(look::FontFamily(false));
    f.setPixelSize(13);
    p.setFont(f);
    int y = gap;
    for (const auto& [label, img] : rows) {
        p.setPen(kLabel);
        p.drawText(QRect(gap, y, w, 18), Qt::AlignLeft | Qt::AlignVCenter, label);
        y += 22;
        p.drawImage(gap, y, img);
        y += img.height() + gap;
    }
    return sheet;
}

QImage ButtonSheet(const QImage& strip) {
    constexpr int kZoom = 3;
    const auto& images = layout::ButtonImages();
    // A cell is 194 by 314: four faces at three times 38 by 20, with 80 pixels beside them for the
    // state names.
    const int cols = 4, cellW = 38 * kZoom + 80, cellH = 20 * kZoom * 4 + 12 * 4 + 26;
    // Rounds up, so 19 images get five rows.
    const int rows = (int(images.size()) + cols - 1) / cols;
    QImage sheet(cols * cellW + 16, rows * cellH + 16, QImage::Format_RGB32);
    sheet.fill(kSheet);
    QPainter p(&sheet);
    QFont f(look::FontFamily(false));
    f.setPixelSize(12);
    p.setFont(f);
    const char* states[] = {"normal", "hot", "pressed", "disabled"};
    for (int i = 0; i < images.size(); ++i) {
        const int cx = 16 + (i % cols) * cellW, cy = 16 + (i / cols) * cellH;
        p.setPen(kLabel);
        p.drawText(cx, cy + 12, QString("%1 %2").arg(images[i].id).arg(images[i].name));
        for (int s = 0; s < 4; ++s) {
            QImage face(38, 20, QImage::Format_RGB32);
            // The plate colour shows wherever the mask below leaves a pixel out, as it would on
            // the panel.
            face.fill(look::kPlate);
            const QImage normal = strip.copy(images[i].bitmapX, 0, 38, 20);
            DrawKeyed(face, strip.copy(images[i].bitmapX, s * 20, 38, 20), {0, 0}, 0, &normal,
                      KeyOf(strip));
            // Faces are 72 apart, so the fourth runs from 238 to 298 and stays within its cell.
            const int y = cy + 22 + s * (20 * kZoom + 12);
            p.drawImage(cx, y, Scaled(face, kZoom));
            p.setPen(QColor(0x70, 0x78, 0x80));
            p.drawText(cx + 38 * kZoom + 4, y + 12, states[s]);
        }
    }
    return sheet;
}

bool Save(const QImage& img, const QString& path) {
    return img.save(path, "PNG");
}

}  // namespace

bool WritePreviews(const JacketBitmaps& art, const QMap<QString, QImage>& pictures,
                   const QString& folder) {
    QDir().mkpath(folder);
    // A failed save only clears this flag, and the remaining sheets are still tried. A folder that
    // could not be made shows up the same way, through the saves into it.
    bool ok = true;
    const char* stateNames[] = {"normal", "hot", "pressed", "disabled"};
    for (const Jacket* j : {&layout::Advanced(), &layout::Basic()}) {
        const QString stem = j->infos.size() > 1 ? "advanced" : "basic";
        QList<std::pair<QString, QImage>> rows;
        for (int s = 0; s < 4; ++s) {
            PanelState st;
            // s is both the state and the index into stateNames, so the names must stay in the
            // order of ButtonState's values. The last, disabled, also switches off the sliders.
            st.buttonState = [s](int) { return ButtonState(s); };
            st.slidersEnabled = s != 3;
            rows.append({QString("%1: every button %2").arg(j->title, stateNames[s]),
                         Scaled(ComposePanel(art, *j, st), 2)});
        }
        ok &= Save(LabelledColumn(rows, 16), folder + "/" + stem + "-states.png");
        // A moment of use: a DVD title playing, the pointer over Fast Forward, Next held
        // down, Resume not available.
        PanelState use;
        use.buttonState = [](int id) {
            if (id == 7)
                return ButtonState::Hot;
            if (id == 10)
                return ButtonState::Pressed;
            if (id == 17)
                return ButtonState::Disabled;
            return ButtonState::Normal;
        };
        // One composed panel serves both the enlarged display, 227 by 87 pixels cut out before
        // scaling, and the window, so the two show the same moment.
        const QImage panel = ComposePanel(art, *j, use);
        if (j->infos.size() > 1)
            ok &= Save(Scaled(panel.copy(QRect(290, 0, 227, 87)), 4),
                       folder + "/advanced-display.png");
        ok &= Save(Scaled(ComposeWindow(art, panel, "BrenloDVD Player", true), 2),
                   folder + "/" + stem + "-window.png");
    }
    ok &= Save(ButtonSheet(art.buttons), folder + "/buttons.png");
    {
        QList<std::pair<QString, QImage>> rows;
        QImage glyphs = art.text.bitmap;
        rows.append({"TEXTCHARACTERS.BMP (4x; magenta is the key colour)", Scaled(glyphs, 4)});
        rows.append({"SLIDERS.BMP (3x)", Scaled(art.sliders, 3)});
        rows.append({"NCBITMAP.BMP (6x)", Scaled(art.nc, 6)});
        QImage tiled(art.weave.width() * 3, art.weave.height() * 2, QImage::Format_RGB32);
        QPainter p(&tiled);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x)
                p.drawImage(x * art.weave.width(), y * art.weave.height(), art.weave);
        p.end();
        rows.append({"WEAVEPATTERN.BMP tiled 3 x 2 (2x)", Scaled(tiled, 2)});
        ok &= Save(LabelledColumn(rows, 16), folder + "/bitmaps.png");
    }
    // Keys are file names without the suffix. They are written last, so a key such as "buttons"
    // would replace the sheet of that name.
    for (auto it = pictures.begin(); it != pictures.end(); ++it)
        ok &= Save(it.value(), folder + "/" + it.key() + ".png");
    return ok;
}

QImage PictureSheet(const QMap<int, QImage>& appIcons, const QMap<int, QImage>& smallIcons,
                    const QImage& busy, const QImage& aboutPicture, const QImage& aboutEmblem,
                    const QImage& palette) {
    QList<std::pair<QString, QImage>> rows;
    // Sets images side by side on a common lower edge. With a gap of 12 and a tallest image of
    // 256, a 16-pixel icon is drawn at 12 + 256 - 16 = 252.
    auto strip = [](const QList<QImage>& images, int gap, const QColor& bg) {
        int w = gap, h = 0;
        for (const QImage& i : images) {
            w += i.width() + gap;
            h = std::max(h, i.height());
        }
        QImage s(w, h + 2 * gap, QImage::Format_ARGB32_Premultiplied);
        s.fill(bg);
        QPainter p(&s);
        int x = gap;
        for (const QImage& i : images) {
            p.drawImage(x, gap + h - i.height(), i);
            x += i.width() + gap;
        }
        return s;
    };
    // The maps are const, so a size that is absent gives a null image: it adds a gap to the strip
    // and draws nothing.
    rows.append({"Application icon 128 at 256, 128, 64, 48, 32, 24 and 16 pixels",
                 strip({appIcons[256], appIcons[128], appIcons[64], appIcons[48], appIcons[32],
                        appIcons[24], appIcons[16]},
                       12, QColor(0x3A, 0x3F, 0x46))});
    QList<QImage> small, big;
    // The map is walked in order of id, which puts the flags before the levels. The labels are
    // fixed text and must be changed along with the ids.
    for (auto it = smallIcons.begin(); it != smallIcons.end(); ++it) {
        small.append(it.value());
        big.append(Scaled(it.value(), 4));
    }
    rows.append({"Flags 367 to 378 and parental levels 380 to 385 on a light dialog face",
                 strip(small, 8, QColor(0xEF, 0xEF, 0xEF))});
    rows.append({"... enlarged 4x", strip(big, 8, QColor(0xEF, 0xEF, 0xEF))});
    rows.append({"Busy picture 356, About pictures 502 and 507",
                 strip({busy, aboutPicture, aboutEmblem}, 12, kSheet)});
    rows.append({"Application palette 479", palette.convertToFormat(QImage::Format_RGB32)});
    return LabelledColumn(rows, 16);
}
