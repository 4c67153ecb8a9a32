/*
 * Draws a text field in two stages: Relayout renders the text once into textImage_, and Render
 * lays that image over background_ at each paint, replacing key-coloured pixels with the
 * background. ApplyRecord supplies flags, geometry and background, SetText and SetTextFont change
 * what is drawn, and each of them ends in a new layout. A ticker moves by changing offset_ alone,
 * from the timer or from a drag, so the text is not rendered again per step. The font from
 * GetProcessFont is shared by the fields, but a change to it lays out only the field that made it.
 */
#include "jacket/controls/skin_static.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "jacket/jacket_info.h"

namespace {

// A scrolling text moves one step per tick.
constexpr int kScrollTickMs = 100;
// Text drawn with a font is keyed out on this colour.
constexpr QRgb kFontKeyColour = 0xFF00FF;

// Gives the key colour without its alpha byte. A null bitmap yields 0, which the drawing code
// takes as no key colour.
QRgb BottomRightPixel(const QImage& bitmap) {
    if (bitmap.isNull())
        return 0;
    return bitmap.pixel(bitmap.width() - 1, bitmap.height() - 1) & 0xFFFFFF;
}

}  // namespace

CSkinStatic::CSkinStatic(QWidget* parent) : QWidget(parent) {
    // Render fills an image of the widget's full size, so Qt need not erase the area first.
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

CSkinStatic::~CSkinStatic() = default;

// Created on first use and shared by every field. Each field caches its rendered text, so after
// changing this font, call Relayout on the others that draw with it.
CBitmapFont& CSkinStatic::GetProcessFont() {
    static CBitmapFont font;
    return font;
}

void CSkinStatic::ShowWindow(bool show) {
    ShowControl(*this, show, neverShow_, flags_);
}

void CSkinStatic::EnableWindow(bool enable) {
    EnableControl(*this, enable, neverShow_, flags_);
}

void CSkinStatic::ApplyJacketControl(const CJacketInfo* jacket, int id, int controlId,
                                     QWidget* parent) {
    if (parent && controlId != 0) {
        setParent(parent);
        controlId_ = controlId;
    }
    ApplyRecord(jacket, id, false);
}

void CSkinStatic::ApplyJacketControlPreview(const CJacketInfo* jacket, int id) {
    ApplyRecord(jacket, id, true);
}

// Order matters here: flags first, then geometry and background, and the layout last, because
// measuring uses the widget's height and rendering uses background_. Overwriting flags_ also
// replaces the pause bit, so a ticker paused by the user takes its state from the record again.
void CSkinStatic::ApplyRecord(const CJacketInfo* jacket, int id, bool preview) {
    const JacketControlInfo* record = jacket ? &jacket->GetControl(id) : nullptr;
    flags_ = record ? record->flags : 0;
    if (flags_ & _NEVER_SHOW_CONTROL) {
        // Must be set before EnableWindow: a change of the enabled state reaches changeEvent,
        // which would show a hidden field unless neverShow_ is set.
        neverShow_ = true;
        EnableWindow(false);
        ShowWindow(false);
        return;
    }
    neverShow_ = false;
    allowSystemFont_ = true;
    EnableWindow(true);
    ShowWindow(true);

    // Sets or clears one bit and keeps the others, so DT_SINGLELINE survives while the default
    // DT_VCENTER gives way to the record's flag.
    auto setFormat = [this](std::uint32_t bit, bool on) {
        textFormat_ = on ? (textFormat_ | bit) : (textFormat_ & ~bit);
    };
    setFormat(DT_END_ELLIPSIS, flags_ & _DT_END_ELLIPSIS);
    setFormat(DT_CENTER, flags_ & _CENTER_HORIZONTALLY);
    setFormat(DT_VCENTER, flags_ & _CENTER_VERTICALLY);

    if (!record || (record->cx == 0 && record->cy == 0)) {
        // Hiding comes after disabling, because changeEvent may show the field when its enabled
        // state changes.
        EnableWindow(false);
        ShowWindow(false);
        return;
    }

    CBitmapFont& font = GetProcessFont();
    // A preview must not disturb the fields already on screen, so it leaves the shared font
    // untouched.
    if (!preview)
        font.glyphs = jacket->GetBitmapFont().glyphs;
    setGeometry(record->appX, record->appY, record->cx, record->cy);

    background_ = QImage();
    const QImage& panel = jacket->GetBackgroundPanelBitmap();
    if (!preview) {
        font.panelBitmap = QImage();
        // A jacket without a text bitmap leaves the shared one as it is.
        if (!jacket->GetTextCharactersBitmap().isNull())
            CopyBitmap(font.textBitmap, jacket->GetTextCharactersBitmap());
    }
    if (!preview && !panel.isNull()) {
        CopyBitmap(font.panelBitmap, panel);
        background_ =
            font.panelBitmap.copy(record->bitmapX, record->bitmapY, record->cx, record->cy);
    } else {
        // No panel bitmap: the jacket's fill pattern, tiled.
        background_ = QImage(record->cx, record->cy, QImage::Format_RGB32);
        // Black lies underneath wherever the fill pattern paints nothing.
        background_.fill(Qt::black);
        QPainter painter(&background_);
        FillRegionWithBitmap(jacket->GetFillBitmap(), QRegion(background_.rect()), painter, false,
                             false, nullptr);
    }
    background_ = background_.convertToFormat(QImage::Format_RGB32);

    if (flags_ & _DISALLOW_LOGFONT)
        allowSystemFont_ = false;

    scrollTimer_.stop();
    // The timer is stopped first, so a field whose new record does not scroll stops ticking.
    scrolling_ = (flags_ & _SCROLL_HORIZONTALLY) != 0;
    if (scrolling_ && !IsPaused())
        scrollTimer_.start(kScrollTickMs, this);
    // Also sends the ticker back to its start, since Relayout clears offset_.
    Relayout();
    update();
}

// The early return matters for a ticker: setting the same text again would otherwise send it back
// to its start.
bool CSkinStatic::SetText(const QString& text) {
    if (text == text_)
        return false;
    setAccessibleName(text);
    text_ = text;
    Relayout();
    update();
    UpdateScrollTimer();
    return true;
}

// Starts the timer only when it is idle, because starting a running one would push back its next
// tick, and a frequently changing text could hold the ticker still.
void CSkinStatic::UpdateScrollTimer() {
    if (!scrolling_)
        return;
    if (text_.isEmpty() || IsPaused())
        scrollTimer_.stop();
    else if (!scrollTimer_.isActive())
        scrollTimer_.start(kScrollTickMs, this);
}

// The bits are handled in a fixed order, with later ones overriding earlier ones. Own and process
// font together, with a font given, end with ownFont_ empty; process font and process bitmap
// together, with both given, end with glyphs in use. A null font or bitmap switches the selected
// source off. Both font bits are ignored while the jacket disallows system fonts.
void CSkinStatic::SetTextFont(const QImage* bitmap, const GlyphTable* glyphs, const QFont* font,
                              unsigned what) {
    CBitmapFont& process = GetProcessFont();
    if ((what & kTextFontOwnFont) && allowSystemFont_) {
        if (font)
            ownFont_ = *font;
        else
            ownFont_.reset();
    }
    if ((what & kTextFontProcessFont) && allowSystemFont_) {
        if (font) {
            ownFont_.reset();
            process.systemFont = *font;
            process.useBitmapFont = 0;
        } else {
            process.useBitmapFont = 1;
        }
    }
    if (what & kTextFontOwnBitmap) {
        if (bitmap) {
            CopyBitmap(ownTextBitmap_, *bitmap);
            // Without a table of its own, the field takes a copy of the shared one, so later
            // changes to the shared glyphs do not reach it.
            ownGlyphs_ = glyphs ? *glyphs : process.glyphs;
        } else {
            ownTextBitmap_ = QImage();
        }
    }
    if (what & kTextFontProcessBitmap) {
        if (bitmap) {
            // The field's own bitmap would take precedence in ChooseDrawing and hide the shared
            // one.
            ownTextBitmap_ = QImage();
            CopyBitmap(process.textBitmap, *bitmap);
            if (glyphs)
                process.glyphs = *glyphs;
            process.useBitmapFont = 1;
        } else {
            process.useBitmapFont = 0;
        }
    }
    Relayout();
    update();
}

// The field's own bitmap wins, then the shared bitmap, then a font. An own font rules out the
// shared glyphs. With useBitmapFont at 0 they are passed over only if system fonts are allowed, so
// a jacket that disallows them still gets glyphs when a shared text bitmap exists.
CSkinStatic::Drawing CSkinStatic::ChooseDrawing() const {
    if (!ownTextBitmap_.isNull())
        return Drawing::kOwnGlyphs;
    const CBitmapFont& process = GetProcessFont();
    if (!process.textBitmap.isNull() && !ownFont_ &&
        !(process.useBitmapFont == 0 && allowSystemFont_))
        return Drawing::kProcessGlyphs;
    return Drawing::kFont;
}

bool CSkinStatic::DrawsWithGlyphs() const {
    return ChooseDrawing() != Drawing::kFont;
}

QFont CSkinStatic::DrawingFont() const {
    QFont font = ownFont_ ? *ownFont_ : GetProcessFont().systemFont;
    // Keyed text must not blend its edges into the key colour.
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

// Measures with the same source that RenderTextImage will draw with. The height is raised to that
// of the control, so a 14 pixel font in a 20 pixel field gives an image 20 high.
QSize CSkinStatic::Measure(const QString& text) const {
    QSize size;
    switch (ChooseDrawing()) {
        case Drawing::kOwnGlyphs:
            size = MeasureGlyphText(ownGlyphs_, text.toLatin1());
            break;
        case Drawing::kProcessGlyphs:
            size = MeasureGlyphText(GetProcessFont().glyphs, text.toLatin1());
            break;
        case Drawing::kFont: {
            const QFontMetrics metrics(DrawingFont());
            size = QSize(metrics.horizontalAdvance(text), metrics.height());
            break;
        }
    }
    size.setHeight(std::max(size.height(), height()));
    return size;
}

// Offsets turn negative when the text image is larger than the field: a width of 140 in a field of
// 100 gives -20, which cuts both ends equally.
QPoint CSkinStatic::CentringOffsets() const {
    const int x = (textFormat_ & DT_CENTER) ? (width() - textImage_.width()) / 2 : 0;
    const int y = (textFormat_ & DT_VCENTER) ? (height() - textImage_.height()) / 2 : 0;
    return QPoint(x, y);
}

void CSkinStatic::RenderTextImage() {
    // A field that is never shown keeps a null image, which makes Render return null and
    // paintEvent draw nothing.
    textImage_ = QImage();
    if (neverShow_)
        return;
    // An empty text still has an image, one pixel wide, so that the field paints its
    // background.
    QSize size = Measure(text_);
    size.setWidth(std::max(1, size.width()));
    const Drawing drawing = ChooseDrawing();
    const bool ellipsis = (textFormat_ & DT_END_ELLIPSIS) != 0;
    if (drawing != Drawing::kFont) {
        const bool own = drawing == Drawing::kOwnGlyphs;
        const GlyphTable& glyphs = own ? ownGlyphs_ : GetProcessFont().glyphs;
        const QImage& bitmap = own ? ownTextBitmap_ : GetProcessFont().textBitmap;
        keyColour_ = BottomRightPixel(bitmap);
        textImage_ =
            RenderGlyphText(glyphs, bitmap, text_.toLatin1(), size, keyColour_, width(), ellipsis);
        // A still text has a fixed place over the background, so its key pixels can be replaced
        // now. A ticker's place changes with offset_, so that is left to Render.
        if (!scrolling_ && keyColour_ != 0) {
            const QPoint at = CentringOffsets();
            DrawTransparentPiece(textImage_, background_, &at, 1, keyColour_);
        }
        return;
    }

    keyColour_ = kFontKeyColour;
    const QFont font = DrawingFont();
    fontText_ = text_;
    if (ellipsis && !scrolling_ && size.width() > width()) {
        // Text that does not fit ends in an ellipsis at the right edge.
        fontText_ = QFontMetrics(font).elidedText(text_, Qt::ElideRight, width());
        size.setWidth(std::max(1, width()));
    }
    textImage_ = QImage(size, QImage::Format_RGB32);
    // Pixels the text does not cover keep the key colour, and Render later puts the background
    // there.
    textImage_.fill(kFontKeyColour);
    QPainter painter(&textImage_);
    painter.setFont(font);
    painter.setPen(Qt::black);
    int alignment = Qt::TextSingleLine;
    alignment |= (textFormat_ & DT_CENTER) ? Qt::AlignHCenter : Qt::AlignLeft;
    // The image is at least as high as the field, so vertical centring of a small font happens
    // here, inside the image, while CentringOffsets gives 0.
    alignment |= (textFormat_ & DT_VCENTER) ? Qt::AlignVCenter : Qt::AlignTop;
    painter.drawText(textImage_.rect(), alignment, fontText_);
}

void CSkinStatic::Relayout() {
    offset_ = 0;
    // Three spaces separate the end of a ticker's text from its next start.
    const QSize gap = Measure(QStringLiteral("   "));
    gap_ = gap.width();
    gapHeight_ = gap.height();
    RenderTextImage();
    // One scroll cycle is never shorter than the control.
    if (!textImage_.isNull() && textImage_.width() + gap_ < width())
        gap_ = width() - textImage_.width();
}

// Lays the text out on demand if there is no image yet, which is why it is not const.
QImage CSkinStatic::Render() {
    if (textImage_.isNull())
        Relayout();
    if (textImage_.isNull())
        return QImage();
    QImage built(size(), QImage::Format_RGB32);
    built.fill(Qt::black);
    {
        // The block ends this painter before another one is opened on the same image.
        QPainter painter(&built);
        painter.drawImage(0, 0, background_);
    }
    const QPoint centring = CentringOffsets();
    if (!text_.isEmpty()) {
        if (!scrolling_) {
            QPainter painter(&built);
            painter.drawImage(centring, textImage_);
        } else {
            ComposeScrollingText(built, textImage_, offset_, gap_, centring.y());
        }
    }
    // Runs after the text is drawn, so the key pixels that came with it give way to the
    // background. Without a key colour the text image stays as drawn, covering what is below.
    if (keyColour_ != 0) {
        const QPoint from(0, std::max(centring.y(), 0));
        DrawTransparentPiece(built, background_, &from, 1, keyColour_);
    }
    return built;
}

void CSkinStatic::paintEvent(QPaintEvent*) {
    const QImage image = Render();
    if (image.isNull())
        return;
    QPainter painter(this);
    painter.drawImage(0, 0, image);
}

void CSkinStatic::timerEvent(QTimerEvent* event) {
    if (event->timerId() != scrollTimer_.timerId()) {
        QWidget::timerEvent(event);
        return;
    }
    // The user's hand moves the text during a drag, so ticks are skipped.
    if (dragging_)
        return;
    if (!IsPaused() && !textImage_.isNull()) {
        offset_ += scrollStep_;
        // One cycle is the text plus its gap: with 120 and 80, offset 200 still stands and 201
        // returns to 0.
        if (offset_ > textImage_.width() + gap_)
            offset_ = 0;
    }
    update();
}

void CSkinStatic::mousePressEvent(QMouseEvent* event) {
    QWidget::mousePressEvent(event);
    // The base handler ignores the event, so it is accepted afterwards; otherwise Qt would pass it
    // on to the parent in addition to the press sent below.
    event->accept();
    if (event->button() != Qt::LeftButton)
        return;
    dragging_ = true;
    lastPoint_ = event->position().toPoint();
    if (QWidget* parent = parentWidget()) {
        // The parent gets the press in its own coordinates. sendEvent delivers it before
        // returning, so an event on the stack will do.
        const QPointF at = mapTo(parent, event->position().toPoint());
        QMouseEvent press(QEvent::MouseButtonPress, at, event->globalPosition(), event->button(),
                          event->buttons(), event->modifiers());
        QCoreApplication::sendEvent(parent, &press);
    }
}

void CSkinStatic::mouseMoveEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    if (ExactlyLeftButton(event) && scrolling_ && !textImage_.isNull()) {
        dragging_ = true;
        // The text follows the pointer: moving from x 50 to x 40 adds 10 to the offset and shifts
        // the text left. The result is wrapped to one cycle.
        offset_ = WrapScrollOffset(offset_ + lastPoint_.x() - point.x(), textImage_.width() + gap_);
        update();
    }
    lastPoint_ = point;
    QWidget::mouseMoveEvent(event);
}

void CSkinStatic::mouseReleaseEvent(QMouseEvent* event) {
    dragging_ = false;
    QWidget::mouseReleaseEvent(event);
}

// The base handler is not called, because it would treat the double click as another press and
// forward that to the parent. The timer keeps running; its ticks check the pause bit.
void CSkinStatic::mouseDoubleClickEvent(QMouseEvent* event) {
    // Pauses or resumes the ticker; the press of the double click was handled already.
    flags_ ^= kSkinStaticPaused;
    event->accept();
}

void CSkinStatic::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange) {
        // Visibility depends on the enabled state as well as on the flags, so it is decided again
        // here. neverShow_ keeps a permanently hidden field from coming back.
        if (IsHiddenByMode(flags_)) {
            if (isVisible())
                hide();
        } else if (isHidden() && !neverShow_) {
            show();
        }
    }
    QWidget::changeEvent(event);
}
