/*
 * Turns the caption pairs of successive pictures into a caption page held by libzvbi, and reads
 * that page back as text or as a BGRA image. Feed and Reset drive the decoder with a clock kept
 * here, one step a call, and libzvbi reports page changes to OnEvent, which raises the count
 * behind Changes. Text and Draw fetch the current page for the length of the call. Without a
 * decoder, Feed and Reset do nothing, Text is empty and Draw returns false.
 */
#include "playback/captions/cc_decoder.h"

#include <libzvbi.h>

#include <algorithm>

namespace captions {
namespace {

// libzvbi draws caption characters in cells of this size.
constexpr int kCellWidth = 16;
constexpr int kCellHeight = 26;
// The decoder takes a gap between two lines of more than two frames for lost data; the
// pairs come one picture at a time, so its clock moves by one picture each time.
constexpr double kPicturePeriod = 1001.0 / 30000.0;

// Three bytes are enough, because libzvbi keeps a character in 16 bits. The music note U+266A
// becomes E2 99 AA.
void AppendUtf8(std::string* out, unsigned int c) {
    if (c < 0x80) {
        out->push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out->push_back(static_cast<char>(0xC0 | (c >> 6)));
        out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out->push_back(static_cast<char>(0xE0 | (c >> 12)));
        out->push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

// A page held for the length of a read.
struct FetchedPage {
    vbi_page page{};
    bool ok = false;
    FetchedPage(vbi_decoder* vbi, int service) {
        ok = vbi && vbi_fetch_cc_page(vbi, &page, service, FALSE);
    }
    ~FetchedPage() {
        if (ok)
            vbi_unref_page(&page);
    }
    FetchedPage(const FetchedPage&) = delete;
    FetchedPage& operator=(const FetchedPage&) = delete;
};

// An opaque space does not count as text, so a row of bare background is treated as empty.
bool CellHasText(const vbi_char& c) {
    return c.opacity != VBI_TRANSPARENT_SPACE && c.unicode != 0 && c.unicode != 0x20;
}

bool RowHasText(const vbi_page& page, int row) {
    for (int col = 0; col < page.columns; ++col)
        if (CellHasText(page.text[row * page.columns + col]))
            return true;
    return false;
}

}  // namespace

CCaptionDecoder::CCaptionDecoder() : vbi_(vbi_decoder_new()) {
    // The handler gets this object's address, so the object must stay where it is until the
    // destructor unregisters it.
    if (vbi_)
        vbi_event_handler_register(vbi_, VBI_EVENT_CAPTION, &CCaptionDecoder::OnEvent, this);
}

CCaptionDecoder::~CCaptionDecoder() {
    if (vbi_) {
        vbi_event_handler_unregister(vbi_, &CCaptionDecoder::OnEvent, this);
        vbi_decoder_delete(vbi_);
    }
}

void CCaptionDecoder::OnEvent(vbi_event* event, void* self) {
    // The event's page number is not looked at, so a change on CC2 raises the count as well.
    if (event && event->type == VBI_EVENT_CAPTION)
        ++static_cast<CCaptionDecoder*>(self)->changes_;
}

void CCaptionDecoder::Feed(const PicturePairs& pairs) {
    if (!vbi_)
        return;
    vbi_sliced lines[8] = {};
    int count = 0;
    for (const CcPair& pair : pairs) {
        if (count == 8)
            break;
        vbi_sliced& line = lines[count++];
        line.id = pair.field == 2 ? VBI_SLICED_CAPTION_525_F2 : VBI_SLICED_CAPTION_525_F1;
        line.line = pair.field == 2 ? 284 : 21;
        line.data[0] = pair.b1;
        line.data[1] = pair.b2;
    }
    // The clock moves even when the picture has no pairs, so Feed is to be called for each
    // picture, not just for those with captions.
    clock_ += kPicturePeriod;
    vbi_decode(vbi_, lines, count, clock_);
}

void CCaptionDecoder::Reset() {
    if (!vbi_)
        return;
    // The decoder forgets its pages at the next line it decodes.
    vbi_channel_switched(vbi_, 0);
    // An empty decode one normal step later makes the reset happen here, not at the next Feed. The
    // count is raised by hand, so that a reader of Changes sees the page as changed.
    clock_ += kPicturePeriod;
    vbi_decode(vbi_, nullptr, 0, clock_);
    ++changes_;
}

std::string CCaptionDecoder::Text(int service) const {
    FetchedPage fetched(vbi_, service);
    if (!fetched.ok)
        return {};
    const vbi_page& page = fetched.page;
    std::string text;
    for (int row = 0; row < page.rows; ++row) {
        std::string line;
        for (int col = 0; col < page.columns; ++col) {
            const vbi_char& c = page.text[row * page.columns + col];
            AppendUtf8(&line,
                       c.opacity == VBI_TRANSPARENT_SPACE || c.unicode == 0 ? ' ' : c.unicode);
        }
        const auto first = line.find_first_not_of(' ');
        if (first == std::string::npos)
            continue;
        // For two spaces, HI and two more spaces, first is 2 and the last non-space is at 3, so
        // two characters are kept.
        line = line.substr(first, line.find_last_not_of(' ') - first + 1);
        if (!text.empty())
            text += '\n';
        text += line;
    }
    return text;
}

bool CCaptionDecoder::Draw(CaptionImage* image, bool transparentBackground,
                           std::uint32_t background, int service) const {
    FetchedPage fetched(vbi_, service);
    if (!fetched.ok || !image)
        return false;
    vbi_page& page = fetched.page;
    int first = -1, last = -1;
    for (int row = 0; row < page.rows; ++row) {
        if (RowHasText(page, row)) {
            if (first < 0)
                first = row;
            last = row;
        }
    }
    // The image is untouched up to here, so on false it still holds whatever the caller had in it.
    if (first < 0)
        return false;
    // Blank rows between two text rows are kept: text in rows 11 and 13 gives 3 rows and a height
    // of 78.
    const int rows = last - first + 1;
    const int width = page.columns * kCellWidth;
    const int height = rows * kCellHeight;
    std::vector<std::uint32_t> canvas(static_cast<std::size_t>(width) * height);
    vbi_draw_cc_page_region(&page, VBI_PIXFMT_RGBA32_LE, canvas.data(),
                            width * static_cast<int>(sizeof(std::uint32_t)), 0, first, page.columns,
                            rows);
    image->width = width;
    image->height = height;
    image->firstRow = first;
    image->rowCount = rows;
    image->pageRows = page.rows;
    image->bgra.assign(canvas.size() * 4, 0);
    for (int row = 0; row < rows; ++row) {
        for (int col = 0; col < page.columns; ++col) {
            const vbi_char& c = page.text[(first + row) * page.columns + col];
            if (c.opacity == VBI_TRANSPARENT_SPACE)
                continue;  // stays fully transparent
            const std::uint32_t cellBackground = page.color_map[c.background] & 0xFFFFFFu;
            const bool clearBackground = transparentBackground || c.opacity == VBI_TRANSPARENT_FULL;
            for (int y = 0; y < kCellHeight; ++y) {
                const int py = row * kCellHeight + y;
                for (int x = 0; x < kCellWidth; ++x) {
                    const int px = col * kCellWidth + x;
                    const std::size_t at = static_cast<std::size_t>(py) * width + px;
                    std::uint32_t rgb = canvas[at] & 0xFFFFFFu;  // 0xBBGGRR
                    std::uint8_t alpha = 0xFF;
                    // Background is recognised by colour: a pixel equal to the cell's own
                    // background colour takes the cell's opacity, and the others stay opaque as
                    // part of the character.
                    if (rgb == cellBackground) {
                        if (clearBackground)
                            alpha = 0;
                        else if (c.opacity == VBI_SEMI_TRANSPARENT)
                            alpha = 0x80;
                        // Only black is replaced, and only after the comparison above, which needs
                        // the colour libzvbi drew.
                        if (background != 0 && cellBackground == 0)
                            rgb = background & 0xFFFFFFu;
                    }
                    std::uint8_t* out = &image->bgra[at * 4];
                    out[0] = static_cast<std::uint8_t>(rgb >> 16);  // B
                    out[1] = static_cast<std::uint8_t>(rgb >> 8);   // G
                    out[2] = static_cast<std::uint8_t>(rgb);        // R
                    out[3] = alpha;
                }
            }
        }
    }
    return true;
}

}  // namespace captions
