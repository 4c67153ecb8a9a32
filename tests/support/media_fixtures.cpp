/*
 * Gives tests the paths of the media files and reads facts back from decoded pictures, such as
 * which frame is on show. Both picture readers first pass the buffer through View, whose header
 * and size checks the later pixel arithmetic relies on. ScopedHiddenDecoders lowers ranks in the
 * process-wide GStreamer registry and restores them when it goes, so decoders have to be chosen
 * during its life for it to matter.
 */
#include "tests/support/media_fixtures.h"

#include <gst/gst.h>

namespace media_fixtures {

namespace {

QString File(const char* name) {
    return Dir() + QLatin1Char('/') + QLatin1String(name);
}

struct DibView {
    const uint8_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;
};

// Fills view only for a 24-bit DIB whose rows fit in size. A negative height, which marks a
// top-down picture, is refused.
bool View(const uint8_t* dib, size_t size, DibView* view) {
    if (!dib || size < 40)
        return false;
    auto u32 = [&](size_t at) {
        return uint32_t(dib[at]) | uint32_t(dib[at + 1]) << 8 | uint32_t(dib[at + 2]) << 16 |
               uint32_t(dib[at + 3]) << 24;
    };
    const uint32_t header = u32(0);
    const int width = static_cast<int32_t>(u32(4));
    const int height = static_cast<int32_t>(u32(8));
    const int bits = dib[14] | dib[15] << 8;
    if (header < 40 || bits != 24 || width <= 0 || height <= 0)
        return false;
    // Rows are padded to a multiple of 4 bytes: width 5 needs 15 bytes and takes 16.
    view->stride = (width * 3 + 3) & ~3;
    if (header + size_t(view->stride) * height > size)
        return false;
    view->pixels = dib + header;
    view->width = width;
    view->height = height;
    return true;
}

// Brightness of the pixel at (x, y) in top-down coordinates of a bottom-up DIB.
int Brightness(const DibView& v, int x, int y) {
    const uint8_t* p = v.pixels + size_t(v.stride) * (v.height - 1 - y) + size_t(x) * 3;
    return (p[0] + p[1] + p[2]) / 3;
}

}  // namespace

QString Dir() {
    return QStringLiteral(BMD_MEDIA_DIR);
}

QString MpegPsMpeg2Ac3() {
    return File("ps_mpeg2_ac3.mpg");
}
QString MpegPsMpeg2Ac3Subpicture() {
    return File("ps_mpeg2_ac3_sub.mpg");
}
QString MpegPsMpeg2Mpa() {
    return File("ps_mpeg2_mpa.mpg");
}
QString MpegPsMpeg2Lpcm() {
    return File("ps_mpeg2_lpcm.mpg");
}
QString Mpeg1System() {
    return File("mpeg1_system.mpg");
}
QString AudioOnlyMp3() {
    return File("audio_only.mp3");
}
QString VideoOnlyMpeg2() {
    return File("video_only.mpg");
}
QString MatroskaMpeg2() {
    return File("matroska_mpeg2.mkv");
}
QString Truncated() {
    return File("truncated.mpg");
}
QString Garbage() {
    return File("garbage.mpg");
}
QString Missing() {
    return File("no_such_file.mpg");
}

int FrameNumberInDib(const uint8_t* dib, size_t size) {
    DibView v;
    if (!View(dib, size, &v) || v.height < 32 || v.width < 16)
        return -1;
    int number = 0;
    // At width 352 the samples sit at x = 11, 33 and so on up to 341, in row 16, the middle of the
    // band. Frame 5 has blocks 0 and 2 white, which gives 1 + 4.
    for (int bit = 0; bit < 16; ++bit) {
        const int x = (2 * bit + 1) * v.width / 32;  // the middle of block `bit`
        const int level = Brightness(v, x, 16);
        if (level > 170)
            number |= 1 << bit;
        else if (level > 85)
            return -1;  // neither black nor white: not a frame-number band
    }
    return number;
}

int MeanBrightnessInDib(const uint8_t* dib, size_t size, int left, int top, int right, int bottom) {
    DibView v;
    // right and bottom are exclusive. An empty rectangle returns -1, which also keeps the divisor
    // below from being zero.
    if (!View(dib, size, &v) || left < 0 || top < 0 || right > v.width || bottom > v.height ||
        left >= right || top >= bottom)
        return -1;
    long sum = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) sum += Brightness(v, x, y);
    return static_cast<int>(sum / (long(right - left) * (bottom - top)));
}

ScopedHiddenDecoders::ScopedHiddenDecoders(const char* caps_text) {
    gst_init(nullptr, nullptr);
    GstCaps* caps = gst_caps_from_string(caps_text);
    GList* all =
        gst_element_factory_list_get_elements(GST_ELEMENT_FACTORY_TYPE_DECODER, GST_RANK_NONE);
    // With FALSE a decoder fits when its sink caps merely intersect the wanted ones.
    GList* fitting = gst_element_factory_list_filter(all, caps, GST_PAD_SINK, FALSE);
    for (GList* l = fitting; l; l = l->next) {
        GstPluginFeature* feature = GST_PLUGIN_FEATURE(l->data);
        // A decoder already at rank none is left out, so Hidden() lists only factories whose rank
        // this object changed.
        if (gst_plugin_feature_get_rank(feature) == GST_RANK_NONE)
            continue;
        names_ << QString::fromUtf8(gst_plugin_feature_get_name(feature));
        ranks_ << gst_plugin_feature_get_rank(feature);
        gst_plugin_feature_set_rank(feature, GST_RANK_NONE);
    }
    gst_plugin_feature_list_free(fitting);
    gst_plugin_feature_list_free(all);
    gst_caps_unref(caps);
}

ScopedHiddenDecoders::~ScopedHiddenDecoders() {
    // Entry i of both lists belongs to one factory. It is looked up by name, as no reference was
    // kept, and a feature that is found brings a reference to give back.
    for (int i = 0; i < names_.size(); ++i) {
        GstPluginFeature* feature =
            gst_registry_lookup_feature(gst_registry_get(), names_[i].toUtf8().constData());
        if (feature) {
            gst_plugin_feature_set_rank(feature, ranks_[i]);
            gst_object_unref(feature);
        }
    }
}

}  // namespace media_fixtures
