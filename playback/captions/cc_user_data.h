#pragma once
// Caption byte pairs (CEA-608, "line 21") out of the user data of an MPEG-2 video
// elementary stream, in the two forms found there:
//  - DVD-Video: user data "CC" 0x01 0xF8 after the GOP header, holding the pairs of every
//    picture of the GOP in display order;
//  - ATSC A/53: user data "GA94" 0x03 after a picture header, holding that picture's
//    cc_data.
// Bytes are passed on as they are (odd parity included): the 608 decoder checks parity.
// Damaged data (a count past the end, wrong markers) yields nothing, never a partial
// guess.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace captions {

struct CcPair {
    std::uint8_t field = 1;  // 1 or 2
    std::uint8_t b1 = 0;
    std::uint8_t b2 = 0;
    bool operator==(const CcPair&) const = default;
};

// The pairs of one picture, in field order.
using PicturePairs = std::vector<CcPair>;

// A pair of null characters (0x80 0x80 with parity, or 0x00 0x00): filler.
bool IsPadding(const CcPair& pair);

// `payload` is what follows the user data start code 00 00 01 B2, up to the next start
// code. One entry per picture of the GOP in display order (an entry may be empty when
// the picture carries only filler); empty when the payload is not DVD caption data or is
// damaged.
std::vector<PicturePairs> ParseDvdCaptionUserData(std::span<const std::uint8_t> payload);

// As above for A/53 cc_data: the picture's 608 pairs (filler and 708 data left out);
// nullopt when the payload is not A/53 caption data or is damaged.
std::optional<PicturePairs> ParseA53UserData(std::span<const std::uint8_t> payload);

// The caption forms of GstVideoCaptionMeta this code reads and writes (the values of
// GstVideoCaptionType).
enum class CaptionDataType { kCea608Raw = 1, kCea608S334_1A = 2, kCea708Raw = 3, kCea708Cdp = 4 };

// The 608 pairs of a caption meta's data; the raw 608 form has no field mark and counts
// as field 1.
PicturePairs PairsFromCaptionData(CaptionDataType type, std::span<const std::uint8_t> data);
// The pairs as cc_data triplets (the raw 708 form, as the MPEG video parser gives A/53).
std::vector<std::uint8_t> ToCea708Raw(const PicturePairs& pairs);

// A triplet marked not valid (every reader skips it) that numbers the pictures whose
// meta the caption probe made, so that a picture shown again (the same meta, copied) can
// be told from the next picture with the same pairs.
void AppendPictureTag(std::vector<std::uint8_t>* bytes, std::uint8_t number);
// Whether raw 708 data ends with such a tag.
bool HasPictureTag(std::span<const std::uint8_t> bytes);

// Follows a video elementary stream picture by picture (each call one picture with the
// headers before it, as the MPEG video parser hands them out) and tells which caption
// pairs belong to it: its own A/53 data, else its share of the last GOP's DVD data by its
// temporal reference; nullopt when the stream says nothing about this picture (an empty
// value: captions are there, with nothing on this picture).
class CCaptionDataCollector {
public:
    std::optional<PicturePairs> OnPicture(std::span<const std::uint8_t> picture);
    // After a flush or a jump: the last GOP's data no longer applies.
    void Reset() { gop_.clear(); }

private:
    std::vector<PicturePairs> gop_;
};

}  // namespace captions
