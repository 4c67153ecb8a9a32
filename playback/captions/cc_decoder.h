#pragma once
// The CEA-608 caption decoder: libzvbi's, fed one picture's caption pairs at a time, with
// its caption page read back as text and drawn as an image. Not thread-safe: the owner
// serialises calls.

#include <cstdint>
#include <string>
#include <vector>

#include "playback/captions/cc_user_data.h"

struct vbi_decoder;
struct vbi_event;

namespace captions {

// A drawn caption page: straight (not premultiplied) BGRA, rows top down.
struct CaptionImage {
    int width = 0;
    int height = 0;
    int firstRow = 0;  // the page row the image starts at
    int rowCount = 0;  // page rows it covers
    int pageRows = 15;
    std::vector<std::uint8_t> bgra;
};

class CCaptionDecoder {
public:
    CCaptionDecoder();
    ~CCaptionDecoder();
    CCaptionDecoder(const CCaptionDecoder&) = delete;
    CCaptionDecoder& operator=(const CCaptionDecoder&) = delete;

    // The pairs of one picture (1/30 s of line 21).
    void Feed(const PicturePairs& pairs);
    // Forgets every caption (a jump in the stream).
    void Reset();
    // Bumped whenever the shown page of the service changes.
    std::uint64_t Changes() const { return changes_; }

    // The text shown on the service's page (1 = CC1 .. 4 = CC4): its non-empty rows,
    // trimmed, joined by '\n'.
    std::string Text(int service = 1) const;
    // Draws the rows that hold text. Opaque background: character cells keep their
    // background colour (`background` as 0x00BBGGRR replaces black when not 0);
    // transparent: only the characters are drawn. False when the page is empty.
    bool Draw(CaptionImage* image, bool transparentBackground, std::uint32_t background,
              int service = 1) const;

private:
    static void OnEvent(::vbi_event* event, void* self);

    vbi_decoder* vbi_ = nullptr;
    double clock_ = 0.0;
    std::uint64_t changes_ = 0;
};

}  // namespace captions
