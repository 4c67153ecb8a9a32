#pragma once
// The jacket's text field (time, playback state, DVD title, chapter, tracks, ...): a text
// over a piece of the jacket's background panel, drawn with the jacket's bitmap font or
// with a system font, optionally centred, cut with an ellipsis, or scrolling as a ticker
// that the user can drag and pause with a double click.
//
// A press on the field also reaches the parent as a press at that point, so that a
// click on a text field acts as a click on the panel.

#include <QBasicTimer>
#include <QFont>
#include <QImage>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <optional>

#include "jacket/controls/bitmap_text.h"
#include "jacket/controls/skin_control.h"

class CJacketInfo;

// Text format bits.
inline constexpr std::uint32_t DT_CENTER = 0x0001;
inline constexpr std::uint32_t DT_VCENTER = 0x0004;
inline constexpr std::uint32_t DT_SINGLELINE = 0x0020;
inline constexpr std::uint32_t DT_END_ELLIPSIS = 0x8000;

// The control's own pause bit in its flags.
inline constexpr std::uint32_t kSkinStaticPaused = 0x10000;

// What SetTextFont changes.
inline constexpr unsigned kTextFontProcessBitmap = 0x1;  // process-wide glyphs on or off
inline constexpr unsigned kTextFontProcessFont = 0x2;    // process-wide system font on or off
inline constexpr unsigned kTextFontOwnBitmap = 0x4;      // the control's own glyphs
inline constexpr unsigned kTextFontOwnFont = 0x8;        // the control's own font

class CSkinStatic : public QWidget, public CSkinControl {
    Q_OBJECT
public:
    explicit CSkinStatic(QWidget* parent = nullptr);
    ~CSkinStatic() override;

    // Takes place, size, flags and background from the jacket record `id`, and the
    // jacket's glyphs and text bitmap into the process-wide font.
    void ApplyJacketControl(const CJacketInfo* jacket, int id, int controlId = 0,
                            QWidget* parent = nullptr);
    // The same for a preview: the background always comes from the jacket's fill
    // bitmap, and the process-wide font stays as it is.
    void ApplyJacketControlPreview(const CJacketInfo* jacket, int id);

    // False when text equals the current text; else shows it and returns true.
    bool SetText(const QString& text);
    QString GetText() const { return text_; }

    // Switches the font the control draws with; `what` is a set of kTextFont bits.
    void SetTextFont(const QImage* bitmap, const GlyphTable* glyphs, const QFont* font,
                     unsigned what);

    void ShowWindow(bool show);
    void EnableWindow(bool enable);

    // Measures and renders the text again (after a change of the process-wide font).
    void Relayout();

    // The font of all info controls: glyphs, text bitmap, system font, whether the
    // glyphs are used, and the copy of the background panel.
    static CBitmapFont& GetProcessFont();

    int ControlId() const { return controlId_; }
    void SetControlId(int id) { controlId_ = id; }
    std::uint32_t Flags() const { return flags_; }
    std::uint32_t TextFormat() const { return textFormat_; }
    bool IsScrolling() const { return scrolling_; }
    bool IsPaused() const { return (flags_ & kSkinStaticPaused) != 0; }
    bool IsScrollTimerActive() const { return scrollTimer_.isActive(); }
    bool DrawsWithGlyphs() const;
    int ScrollOffset() const { return offset_; }
    int Gap() const { return gap_; }
    QRgb KeyColour() const { return keyColour_; }
    const QImage& TextImage() const { return textImage_; }
    const QImage& Background() const { return background_; }
    // The field as it paints itself now.
    QImage Render();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    enum class Drawing { kOwnGlyphs, kProcessGlyphs, kFont };
    Drawing ChooseDrawing() const;
    QFont DrawingFont() const;
    QSize Measure(const QString& text) const;
    void RenderTextImage();
    QPoint CentringOffsets() const;
    void ApplyRecord(const CJacketInfo* jacket, int id, bool preview);
    void UpdateScrollTimer();

    std::uint32_t flags_ = 0;
    QRgb keyColour_ = 0;
    int scrollStep_ = 1;
    int offset_ = 0;
    QImage textImage_;
    int gap_ = 0;
    int gapHeight_ = 0;
    QPoint lastPoint_;
    bool dragging_ = false;
    std::uint32_t textFormat_ = DT_SINGLELINE | DT_VCENTER;
    bool scrolling_ = false;
    QString text_;
    // The text drawn with a font, shortened to fit when it ends in an ellipsis.
    QString fontText_;
    std::optional<QFont> ownFont_;
    QImage background_;
    QImage ownTextBitmap_;
    GlyphTable ownGlyphs_{};
    bool allowSystemFont_ = true;
    bool neverShow_ = false;
    int controlId_ = 0;
    QBasicTimer scrollTimer_;
};
