// Deinterlacing in every graph the control unit builds: interlaced pictures are shown
// and captured deinterlaced unless bDeinterlace is 0, switching takes effect while
// playing, and progressive pictures pass untouched.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QtEndian>
#include <cstdlib>
#include <cstring>
#include <functional>

#include "app/settings/setting_names.h"
#include "app/settings/settings_store.h"
#include "playback/control_unit/control_unit.h"
#include "playback/dvd/dvd_types.h"
#include "playback/graph/filter_graph.h"
#include "tests/playback/control_unit/comb_measure.h"
#include "tests/playback/control_unit/cu_test_support.h"
#include "tests/support/media_fixtures.h"
#include "tests/support/test_environment.h"

using namespace cu_test;

namespace {

QString Interlaced(const char* name) {
    return QStringLiteral(BMD_INTERLACED_FIXTURES_DIR "/") + QString::fromLatin1(name);
}

// The picture the renderer shows now, as the packed bitmap a capture writes.
QByteArray CurrentImage(CBmdControlUnit& unit) {
    CBasicVideo* video = unit.Graph() ? unit.Graph()->BasicVideo() : nullptr;
    int32_t size = 0;
    // The renderer is asked twice, first with a null buffer for the size, then to fill a buffer of
    // that size. An empty result stands for no graph, no picture or a failed call, which
    // PlayToFrame takes as "not yet".
    if (!video || FAILED(video->GetCurrentImage(&size, nullptr)) || size <= 0)
        return {};
    QByteArray dib(size, '\0');
    if (FAILED(video->GetCurrentImage(&size, reinterpret_cast<uint8_t*>(dib.data()))))
        return {};
    // Cut to the size the second call reports, so that comparing two captures compares picture
    // data only.
    dib.truncate(size);
    return dib;
}

int FrameOf(const QByteArray& dib) {
    return media_fixtures::FrameNumberInDib(reinterpret_cast<const uint8_t*>(dib.constData()),
                                            size_t(dib.size()));
}

// The measure starts at row 40, so a picture needs at least 43 rows to get a ratio.
double CombOf(const QByteArray& dib) {
    return comb_measure::CombOfDib(reinterpret_cast<const uint8_t*>(dib.constData()),
                                   size_t(dib.size()), comb_measure::kBandRows);
}

// A 3x enlarged crop of a picture (a packed 24-bit bottom-up DIB), to look at.
void SaveCrop(const QByteArray& dib, const QString& path) {
    const auto* p = reinterpret_cast<const uchar*>(dib.constData());
    const int width = qFromLittleEndian<int32_t>(p + 4);
    const int height = qFromLittleEndian<int32_t>(p + 8);
    const int stride = (width * 3 + 3) & ~3;
    if (width <= 0 || height <= 0 || dib.size() < 40 + stride * height)
        return;
    // This QImage only wraps the bytes of dib, whose first row is the bottom one. mirrored() turns
    // it upright, so the crop's y of 200 counts from the top.
    QImage picture(p + 40, width, height, stride, QImage::Format_BGR888);
    picture = picture.mirrored(false, true);
    picture.copy(300, 200, 120, 80).scaled(360, 240).save(path);
}

// Combed pictures of the fixture measure in the thousands, deinterlaced ones near 0.
constexpr double kCombed = 100;
// A measure from 10 to 100 passes neither check, so a partly deinterlaced picture fails whichever
// way the switch stands.
constexpr double kClean = 10;

// The first two open the same file and differ only in the flag given to OpenAndWait; the DVD goes
// through OpenPath and its own event.
enum class Source { kHandBuilt, kGeneric, kDvd };

// One graph with the switch in one position; name becomes both the test's suffix and the file name
// of its crop, so it has to be unique.
struct Case {
    Source source;
    bool deinterlace;
    const char* name;
};

class ControlUnitDeinterlace : public ::testing::TestWithParam<Case> {
protected:
    // Settings are cleared before each test so that a switch written by an earlier case cannot
    // decide this one.
    void SetUp() override { test_env::ClearSettings(); }
    CBmdControlUnit& Unit() { return rig.Unit(); }

    bool Open(Source source) {
        if (source != Source::kDvd)
            return rig.OpenAndWait(Interlaced("interlaced.mpg"), source == Source::kHandBuilt);
        // Cleared before the open, so that an EV_DVD_OPENED left from earlier cannot end the wait
        // and one sent during OpenPath still counts.
        rig.events.clear();
        Unit().OpenPath(Interlaced("dvd/DISC/VIDEO_TS/VIDEO_TS.IFO"));
        return rig.WaitForEvent(EV_DVD_OPENED);
    }
    // Plays until a picture of at least `frame` is shown and returns it.
    QByteArray PlayToFrame(int frame) {
        QByteArray shown;
        // The test is "at least" because polling can miss single frames while playing. If the pump
        // gives up, shown keeps the last picture grabbed, perhaps empty or too early, so callers
        // check the frame number again.
        PumpUntil([&] {
            shown = CurrentImage(Unit());
            return !shown.isEmpty() && FrameOf(shown) >= frame;
        });
        return shown;
    }

    ControlUnitRig rig;
};

TEST_P(ControlUnitDeinterlace, aCapturedInterlacedFrameIsCombedOnlyWhenSwitchedOff) {
    const Case c = GetParam();
    // Written before the open, so that the graph is built with the setting in place.
    WriteSettingInt(settings::kDeinterlace.name, c.deinterlace ? 1 : 0);
    ASSERT_TRUE(Open(c.source));
    rig.Bind();
    Unit().Play();
    const QByteArray shown = PlayToFrame(20);
    ASSERT_FALSE(shown.isEmpty()) << DescribeGraph(Unit());
    ASSERT_GE(FrameOf(shown), 20) << DescribeGraph(Unit());
    const double comb = CombOf(shown);
    // With BMD_DEINTERLACE_CROPS set to a directory, each case leaves a crop there, such as
    // dvdOff.png; it has no effect on the result.
    if (const char* dir = std::getenv("BMD_DEINTERLACE_CROPS"))
        SaveCrop(shown, QString::fromLocal8Bit(dir) + "/" + c.name + ".png");
    if (c.deinterlace)
        EXPECT_LT(comb, kClean) << "frame " << FrameOf(shown);
    else
        EXPECT_GT(comb, kCombed) << "frame " << FrameOf(shown);
}

INSTANTIATE_TEST_SUITE_P(EveryGraph, ControlUnitDeinterlace,
                         ::testing::Values(Case{Source::kHandBuilt, true, "handBuiltOn"},
                                           Case{Source::kHandBuilt, false, "handBuiltOff"},
                                           Case{Source::kGeneric, true, "genericOn"},
                                           Case{Source::kGeneric, false, "genericOff"},
                                           Case{Source::kDvd, true, "dvdOn"},
                                           Case{Source::kDvd, false, "dvdOff"}),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.name);
                         });

class ControlUnitDeinterlaceSwitch : public ::testing::Test {
protected:
    // With the settings cleared, the switching test starts from the default, which it expects to
    // be deinterlacing on.
    void SetUp() override { test_env::ClearSettings(); }
    CBmdControlUnit& Unit() { return rig.Unit(); }
    QByteArray PlayToFrame(int frame) {
        QByteArray shown;
        PumpUntil([&] {
            shown = CurrentImage(Unit());
            return !shown.isEmpty() && FrameOf(shown) >= frame;
        });
        return shown;
    }
    ControlUnitRig rig;
};

// Goes on, off and on again within one playing graph, and measures a later frame after each
// request.
TEST_F(ControlUnitDeinterlaceSwitch, theRequestSwitchesWhilePlaying) {
    ASSERT_TRUE(rig.OpenAndWait(Interlaced("interlaced.mpg"), true));
    rig.Bind();
    Unit().Play();
    QByteArray shown = PlayToFrame(10);
    ASSERT_GE(FrameOf(shown), 10) << DescribeGraph(Unit());
    EXPECT_LT(CombOf(shown), kClean);

    Unit().OnVideoWindowRequest(VIDEO_REQ_DEINTERLACE, 0, 0);
    // The picture on screen at the request may still come from the old mode, so the check waits
    // five frames past it: if frame 12 is showing, frame 17 or later is measured.
    const int switched = FrameOf(CurrentImage(Unit()));
    shown = PlayToFrame(switched + 5);
    ASSERT_GE(FrameOf(shown), switched + 5) << DescribeGraph(Unit());
    EXPECT_GT(CombOf(shown), kCombed);

    Unit().OnVideoWindowRequest(VIDEO_REQ_DEINTERLACE, 1, 0);
    const int back = FrameOf(CurrentImage(Unit()));
    shown = PlayToFrame(back + 5);
    ASSERT_GE(FrameOf(shown), back + 5) << DescribeGraph(Unit());
    EXPECT_LT(CombOf(shown), kClean);
}

// The picture an open shows before anything plays (its cue) follows the setting too.
TEST_F(ControlUnitDeinterlaceSwitch, theFirstPictureOfAnOpenFollowsTheSetting) {
    // Nothing calls Play here, so the picture measured is the one the open itself produced, which
    // has to be frame 0.
    for (const bool on : {false, true}) {
        WriteSettingInt(settings::kDeinterlace.name, on ? 1 : 0);
        ASSERT_TRUE(rig.OpenAndWait(Interlaced("interlaced.mpg"), true));
        QByteArray shown;
        // The assignment inside the predicate keeps the picture that ended the wait, so the checks
        // below measure that one and not a later capture.
        ASSERT_TRUE(PumpUntil([&] { return !(shown = CurrentImage(Unit())).isEmpty(); }))
            << DescribeGraph(Unit());
        EXPECT_EQ(FrameOf(shown), 0);
        if (on)
            EXPECT_LT(CombOf(shown), kClean);
        else
            EXPECT_GT(CombOf(shown), kCombed);
        // Closed in each round, so that the next open builds its graph under the other setting.
        Unit().Close(true);
    }
}

// A progressive frame is the same picture, byte for byte, with deinterlacing on or off.
TEST_F(ControlUnitDeinterlaceSwitch, aProgressiveFrameIsTheSameWithItOnOrOff) {
    constexpr int kFrame = 26;  // 1.04 s at 25 frames per second
    QByteArray pictures[2];
    for (int on = 0; on < 2; ++on) {
        WriteSettingInt(settings::kDeinterlace.name, on);
        ASSERT_TRUE(rig.OpenAndWait(Interlaced("progressive.mpg"), true));
        rig.Bind();
        // Paused before the seek, so that the picture stays on the target frame between the check
        // in the wait and the capture after it.
        Unit().Pause();
        // A frame lasts 40 ms at this rate, so frame 26 starts at 1040 ms.
        Unit().SeekTo(kFrame * 40);
        // Exactly this frame is awaited, not "at least" it: the two rounds are compared byte for
        // byte, and a neighbouring frame would differ.
        ASSERT_TRUE(PumpUntil([&] { return FrameOf(CurrentImage(Unit())) == kFrame; }))
            << "frame shown: " << FrameOf(CurrentImage(Unit())) << ", " << DescribeGraph(Unit());
        pictures[on] = CurrentImage(Unit());
        Unit().Close(true);
    }
    ASSERT_FALSE(pictures[0].isEmpty());
    // Shows that the fixture is not combed with the switch at 0, so the equality below compares
    // pictures that have nothing to deinterlace.
    EXPECT_LT(CombOf(pictures[0]), kClean);
    EXPECT_TRUE(pictures[0] == pictures[1]);
}

}  // namespace

namespace {

// A 24-bit bottom-up DIB of a picture given row by row, top-down.
QByteArray Dib(int width, int height, const std::function<int(int x, int y)>& luma) {
    // Lays the bitmap out as CombOfDib reads it: a 40-byte header, then padded rows from the
    // bottom up. All three bytes of a pixel get the same value v, and (v + 2v + v) / 4 gives v
    // back, so the shapes set the luma exactly.
    const int stride = (width * 3 + 3) & ~3;
    QByteArray dib(40 + stride * height, '\0');
    auto* p = reinterpret_cast<uchar*>(dib.data());
    qToLittleEndian<int32_t>(40, p);
    qToLittleEndian<int32_t>(width, p + 4);
    qToLittleEndian<int32_t>(height, p + 8);
    qToLittleEndian<uint16_t>(1, p + 12);
    qToLittleEndian<uint16_t>(24, p + 14);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            std::memset(p + 40 + stride * (height - 1 - y) + 3 * x, luma(x, y), 3);
    return dib;
}

// Stripes 30 px wide of 30 and 220; where two lines disagree, the squared difference is 190 * 190
// = 36100.
int Stripe(int x) {
    return (x / 30) % 2 ? 220 : 30;
}

TEST(CombMeasure, tellsCombedFieldsFromWholePictures) {
    struct Shape {
        const char* name;
        std::function<int(int, int)> luma;
        bool combed;
    };
    // In the shifted fields, lines two apart are equal and neighbours differ in 19 of every 30
    // pixels, so the measure is about 36100 * 19 / 30 = 22863. The ramp gives 4 / (16 + 1), about
    // 0.24. The doubled field stays near 0.5, as only every second pair of neighbours differs.
    const Shape shapes[] = {
        {"fields of stripes 19 px apart", [](int x, int y) { return Stripe(x + (y % 2) * 19); },
         true},
        {"stripes", [](int x, int) { return Stripe(x); }, false},
        {"vertical ramp", [](int, int y) { return y * 2 % 256; }, false},
        {"line-doubled field", [](int x, int y) { return Stripe(x + (y / 2) * 3); }, false},
        {"flat grey", [](int, int) { return 128; }, false},
    };
    for (const Shape& s : shapes) {
        const QByteArray dib = Dib(120, 100, s.luma);
        const double comb = CombOf(dib);
        if (s.combed)
            EXPECT_GT(comb, kCombed) << s.name;
        else
            EXPECT_LT(comb, kClean) << s.name;
    }
}

TEST(CombMeasure, aBitmapItCannotReadMeasuresMinusOne) {
    const QByteArray good = Dib(16, 60, [](int x, int) { return Stripe(x); });
    EXPECT_GE(CombOf(good), 0);
    // The header is whole but the pixels are not: 16 by 60 needs 40 + 48 * 60 = 2920 bytes.
    EXPECT_EQ(CombOf(good.left(100)), -1);
    EXPECT_EQ(CombOf(QByteArray()), -1);
    QByteArray wrongDepth = good;
    // Offset 14 holds the bits per pixel; size and dimensions still fit, so only the depth check
    // can refuse this one.
    qToLittleEndian<uint16_t>(32, reinterpret_cast<uchar*>(wrongDepth.data()) + 14);
    EXPECT_EQ(CombOf(wrongDepth), -1);
    EXPECT_EQ(CombOf(Dib(16, 42, [](int, int) { return 0; })), -1);  // nothing below the band
}

}  // namespace
