#pragma once
// A jacket: the text that names the control panel's bitmaps and gives, for every skinned
// control, where its image lies in a bitmap, where the control sits in the player window,
// its size and its flags. CJacketInfo parses that text (a .bji file or one of the two
// built-in jackets) and holds the control records, the bitmap font and the section
// bitmaps.

#include <QFont>
#include <QImage>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>

#include "jacket/bitmap_utils.h"

// Flag bits of a control record.
inline constexpr std::uint32_t _NEVER_SHOW_CONTROL = 0x00000001;
inline constexpr std::uint32_t _DISALLOW_LOGFONT = 0x00000002;
inline constexpr std::uint32_t _ORIENT_VERTICALLY = 0x00000004;
inline constexpr std::uint32_t _DT_END_ELLIPSIS = 0x00000008;
inline constexpr std::uint32_t _HIDE_IN_MODE1 = 0x00000010;  // File
inline constexpr std::uint32_t _HIDE_IN_MODE2 = 0x00000020;  // Dvd
inline constexpr std::uint32_t _HIDE_IN_MODE3 = 0x00000040;  // Vcd
inline constexpr std::uint32_t _HIDE_IN_MODE4 = 0x00000080;  // Web
inline constexpr std::uint32_t _HIDE_IN_MODE5 = 0x00000100;  // RMA
inline constexpr std::uint32_t _HIDE_IN_MODE6 = 0x00000200;
inline constexpr std::uint32_t _HIDE_IN_MODE7 = 0x00000400;
inline constexpr std::uint32_t _HIDE_IN_MODE8 = 0x00000800;
inline constexpr std::uint32_t _SCROLL_HORIZONTALLY = 0x00001000;
inline constexpr std::uint32_t _CENTER_HORIZONTALLY = 0x00002000;
inline constexpr std::uint32_t _CENTER_VERTICALLY = 0x00004000;
inline constexpr std::uint32_t _BUTTON_OVERLAPPED = 0x00008000;

// Control ids: 0 panel, 1 to 60 buttons, 61 to 90 info controls, 91 to 110 sliders,
// 111 to 130 frame pieces.
inline constexpr int kJacketPanelId = 0;
inline constexpr int kJacketFirstButtonId = 1;
inline constexpr int kJacketLastButtonId = 60;
inline constexpr int kJacketFirstInfoId = 61;
inline constexpr int kJacketLastInfoId = 90;
inline constexpr int kJacketFirstSliderId = 91;
inline constexpr int kJacketLastSliderId = 110;
inline constexpr int kJacketFirstNonClientId = 111;
inline constexpr int kJacketLastNonClientId = 130;
inline constexpr int kJacketControlCount = 131;

// The names of the built-in jackets; their texts are the Qt resources
// ":/jackets/IDR_ADVANCEDJACKET" and ":/jackets/IDR_BASICJACKET".
inline constexpr char kAdvancedJacketResource[] = "IDR_ADVANCEDJACKET";
inline constexpr char kBasicJacketResource[] = "IDR_BASICJACKET";

// Bytes of a bitmap-name field and of one text line.
inline constexpr int kJacketNameLength = 260;

// One control record. The group appX, appY, cx, cy is left, top, width, height (not
// right and bottom); so is thumbX, thumbY, thumbCx, thumbCy.
struct JacketControlInfo {
    char name[520] = {};    // the name token of the control's line, NUL-terminated
    std::int32_t appX = 0;  // top-left in the player window's client area
    std::int32_t appY = 0;
    std::int32_t cx = 0;  // size; for buttons the height of one state image
    std::int32_t cy = 0;
    std::int32_t thumbX = 0;  // sliders only: the thumb image in the section bitmap
    std::int32_t thumbY = 0;
    std::int32_t thumbCx = 0;
    std::int32_t thumbCy = 0;
    std::int32_t bitmapX = 0;  // top-left of the control's image in its section bitmap
    std::int32_t bitmapY = 0;
    std::uint32_t flags = 0;

    QString Name() const { return QString::fromLatin1(name); }
};

// One glyph of the bitmap font: its size and place in the text-characters bitmap, and
// its character (0 for an entry no line defined).
struct GlyphInfo {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;
    char character = 0;
};

// The bitmap font: 128 glyphs indexed by character code (entry 0 is never used), the
// text-characters bitmap, the system font the user chose, whether the glyphs are used,
// and a second bitmap (the info controls' copy of the background panel). The parser only
// fills the glyph table.
struct CBitmapFont {
    std::array<GlyphInfo, 128> glyphs{};
    QImage textBitmap;
    QFont systemFont;
    int useBitmapFont = 1;
    QImage panelBitmap;
};

class CJacketInfo {
public:
    // The seven section bitmaps, in their order.
    enum Section {
        kButtons = 0,
        kBackgroundPanel,
        kTextCharacters,
        kSliders,
        kNonClientAreas,
        kClientNonPanelFill,
        kInfoControls,
        kSectionCount
    };

    // Receives the message of a jacket that failed to load. The default shows it in a
    // message box with an OK button (on the console when there is no widget application).
    using MessageSink = std::function<void(const QString& message)>;

    CJacketInfo();

    // Loads a jacket into this object: the file at path (a relative bitmap name resolves
    // against the file's folder; "\" separates folders), else the built-in jacket
    // resourceName. defaultRecord, when given, first goes into every record. Returns path
    // when the file was used, resourceName when the built-in jacket was used, and an
    // empty string when neither could be loaded.
    QString LoadJacket(const JacketControlInfo* defaultRecord, const QString& path,
                       const QString& resourceName);

    // The record of a control id; ids outside 0 to 130 give an empty hidden record.
    const JacketControlInfo& GetControl(int id) const;
    // Copies record into the table at id (ignored outside 0 to 130).
    void SetControl(int id, const JacketControlInfo& record);

    const QImage& GetBitmap(Section section) const { return bitmaps_[section]; }
    const QImage& GetButtonsBitmap() const { return bitmaps_[kButtons]; }
    const QImage& GetBackgroundPanelBitmap() const { return bitmaps_[kBackgroundPanel]; }
    const QImage& GetTextCharactersBitmap() const { return bitmaps_[kTextCharacters]; }
    const QImage& GetSlidersBitmap() const { return bitmaps_[kSliders]; }
    const QImage& GetNonClientBitmap() const { return bitmaps_[kNonClientAreas]; }
    const QImage& GetFillBitmap() const { return bitmaps_[kClientNonPanelFill]; }
    const QImage& GetInfoControlsBitmap() const { return bitmaps_[kInfoControls]; }

    // The bitmap file name a section's line gave (at most 259 bytes), as written.
    const QByteArray& GetBitmapName(Section section) const { return bitmapNames_[section]; }

    const CBitmapFont& GetBitmapFont() const { return font_; }
    CBitmapFont& GetBitmapFont() { return font_; }

    // Not read from the jacket: the owner sets it from bUseSystemMetrics.
    int GetUseSystemMetrics() const { return useSystemMetrics_; }
    void SetUseSystemMetrics(int value) { useSystemMetrics_ = value; }

    void SetMessageSink(MessageSink sink);

private:
    int useSystemMetrics_ = 0;
    std::array<JacketControlInfo, kJacketControlCount> controls_{};
    CBitmapFont font_;
    std::array<QByteArray, kSectionCount> bitmapNames_;
    CSharedPalette palette_;
    std::array<QImage, kSectionCount> bitmaps_;
    MessageSink sink_;

    friend class JacketLoader;
};
