// Closed captions on real pipelines through the control unit: the authored disc whose
// video carries DVD caption user data, a disc without captions, the overlay choice that
// takes the decoder out, and files with A/53 captions through generic rendering. What is
// on screen is read from the renderer's current image, in the caption area only.

#include <gtest/gtest.h>

#include <gst/video/gstvideodecoder.h>

#include <QImage>
#include <cstring>

#include "app/settings/setting_names.h"
#include "app/settings/settings_store.h"
#include "playback/captions/line21_decoder_filter.h"
#include "playback/control_unit/control_unit.h"
#include "playback/dvd/dvd_graph_builder.h"
#include "playback/graph/filter_graph.h"
#include "playback/graph/filter_registry.h"
#include "tests/playback/control_unit/cu_test_support.h"
#include "tests/support/test_environment.h"

using namespace cu_test;

namespace {

QString CaptionedDisc() {
    return QStringLiteral(BMD_CC_FIXTURES_DIR "/cc/DISC/VIDEO_TS/VIDEO_TS.IFO");
}
QString PlainDisc() {
    return QStringLiteral(BMD_DVD_FIXTURES_DIR "/main/DISC/VIDEO_TS/VIDEO_TS.IFO");
}
QString CaptionedFile(const char* name) {
    return QStringLiteral(BMD_CC_FIXTURES_DIR "/") + QString::fromLatin1(name);
}

// Looked for as a substring of a status text, with its CR LF, so a text that has the words but not
// the line end doesn't count.
constexpr char kNoCaptionInput[] = "* The video decoder doesn't produce closed caption data\r\n";

// Answers every warning at once with both fields of WarningAnswer true, whatever the request, so a
// warning raised while a test opens something needs no user.
class AcceptingWarning final : public IWarningPrompt {
public:
    WarningAnswer ShowWarning(const WarningRequest&) override { return {true, true}; }
};

// The renderer's current picture, or a null image.
QImage CurrentImage(CBmdControlUnit& unit) {
    CBasicVideo* video = unit.Graph() ? unit.Graph()->BasicVideo() : nullptr;
    int32_t size = 0;
    // The call without a buffer only asks for the size. 40 bytes is the bitmap header alone, so a
    // size up to that means there are no pixels to read.
    if (!video || FAILED(video->GetCurrentImage(&size, nullptr)) || size <= 40)
        return {};
    QByteArray dib(size, '\0');
    if (FAILED(video->GetCurrentImage(&size, reinterpret_cast<uint8_t*>(dib.data()))))
        return {};
    // Width, height and bit count lie at offsets 4, 8 and 14 of the header. They are copied out
    // because a byte array promises no alignment for wider types.
    int32_t width = 0, height = 0;
    uint16_t bits = 0;
    std::memcpy(&width, dib.constData() + 4, 4);
    std::memcpy(&height, dib.constData() + 8, 4);
    std::memcpy(&bits, dib.constData() + 14, 2);
    // A negative height would mean rows stored top down. It is refused here, as the loop below
    // relies on bottom-up rows of three bytes a pixel.
    if (bits != 24 || width <= 0 || height <= 0)
        return {};
    // Rows are padded to a multiple of four bytes: 321 pixels take 963 bytes, and (963 + 3) & ~3
    // gives 964.
    const int stride = (width * 3 + 3) & ~3;
    if (size < 40 + stride * height)
        return {};
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        // The last row of the picture is stored first: in a picture 240 high, y = 0 reads stored
        // row 239, just before the end of the data.
        const auto* row =
            reinterpret_cast<const uint8_t*>(dib.constData()) + 40 + (height - 1 - y) * stride;
        // The bytes of a pixel come as blue, green, red, hence the reversed indices.
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(row[x * 3 + 2], row[x * 3 + 1], row[x * 3]));
    }
    return image;
}

// Share of the caption area (the bottom caption row inside the safe area) whose pixels
// are far from the fixtures' plain blue-grey picture (0x305070); -1 without a picture.
double CaptionAreaShare(const QImage& image) {
    if (image.isNull())
        return -1;
    // Integer percentages: a 720 by 480 picture is sampled over x 72 to 647 and y 408 to 431.
    const int x0 = image.width() * 10 / 100, x1 = image.width() * 90 / 100;
    const int y0 = image.height() * 85 / 100, y1 = image.height() * 90 / 100;
    int far = 0, all = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const QRgb p = image.pixel(x, y);
            // The three channel differences are added up. White gives 207 + 175 + 143 = 525 and
            // black 48 + 80 + 112 = 240, so both the letters and an opaque black box behind them
            // count, while coding noise of 10 per channel gives only 30.
            const int d =
                std::abs(qRed(p) - 0x30) + std::abs(qGreen(p) - 0x50) + std::abs(qBlue(p) - 0x70);
            far += d > 90 ? 1 : 0;
            ++all;
        }
    }
    // In a picture a few pixels high the area can be empty (height 5: rows 4 to 4). That gives -1,
    // the same as no picture, instead of a division by zero.
    return all ? double(far) / all : -1;
}

// The video decoders of the graph, and how many of them still drop late pictures.
std::pair<int, int> VideoDecoders(CFilterGraph* graph) {
    int decoders = 0, dropping = 0;
    // Goes down into nested bins too, so decoders wrapped in a bin are found.
    GstIterator* it = gst_bin_iterate_recurse(GST_BIN(graph->Pipeline()));
    GValue item = G_VALUE_INIT;
    // Any result but OK ends the loop, also the one that reports a change of the bin, so the
    // counts are complete only while no elements are being added or removed.
    while (gst_iterator_next(it, &item) == GST_ITERATOR_OK) {
        auto* element = GST_ELEMENT(g_value_get_object(&item));
        if (GST_IS_VIDEO_DECODER(element)) {
            ++decoders;
            gboolean qos = FALSE;
            // The GstVideoDecoder base class has the qos property, so it can be read from any
            // element that passed the check above.
            g_object_get(element, "qos", &qos, nullptr);
            dropping += qos ? 1 : 0;
        }
        // Drops the reference the iterator put into the value; element must not be used after
        // this.
        g_value_reset(&item);
    }
    g_value_unset(&item);
    gst_iterator_free(it);
    return {decoders, dropping};
}

class Captions : public ::testing::Test {
protected:
    void SetUp() override {
        // Settings outlive a single test, so one written by an earlier test would otherwise decide
        // how the next graph is built.
        test_env::ClearSettings();
        rig.Unit().SetWarningPrompt(&warning);
    }
    CBmdControlUnit& Unit() { return rig.Unit(); }

    // Looks the filter up in the current graph on each call. Null means there is no graph, no
    // filter of that name, or one of another class.
    std::shared_ptr<captions::CLine21DecoderFilter> Decoder() {
        if (!Unit().Graph())
            return nullptr;
        return std::dynamic_pointer_cast<captions::CLine21DecoderFilter>(
            Unit().Graph()->FindFilterByName(QStringLiteral("Line21 Decoder")));
    }
    bool OpenDisc(const QString& path) {
        // Old events go first, so that an EV_DVD_OPENED from an earlier disc can't end the wait
        // below.
        rig.events.clear();
        Unit().OpenPath(path);
        return rig.WaitForEvent(EV_DVD_OPENED);
    }
    bool HasStatusText(const char* text) const {
        for (const QString& t : rig.StatusTexts())
            if (t.contains(QLatin1String(text)))
                return true;
        return false;
    }
    bool WaitForText(const std::string& text) {
        // The decoder is fetched again at each poll, and the text must match as a whole: "HELLO"
        // is not met by "HELLO CAPTIONS".
        return PumpUntil([&] {
            auto decoder = Decoder();
            return decoder && decoder->CaptionText() == text;
        });
    }
    // Waits until the caption area of the picture on screen passes the test.
    bool WaitForCaptionArea(const std::function<bool(double)>& test, double* last) {
        return PumpUntil([&] {
            *last = CaptionAreaShare(CurrentImage(Unit()));
            // A missing picture gives -1, which a test such as s < 0.02 would accept, so it is
            // ruled out first. The last share stays in *last for the failure message.
            return *last >= 0 && test(*last);
        });
    }

    ControlUnitRig rig;
    AcceptingWarning warning;
};

TEST_F(Captions, aCaptionedDiscShowsItsCaptionsOnlyWhileTheyAreSwitchedOn) {
    ASSERT_TRUE(OpenDisc(CaptionedDisc()));
    // An absent message can only be checked after some waiting, so a late one gets time to arrive.
    PumpFor(200);
    EXPECT_FALSE(HasStatusText(kNoCaptionInput)) << "the disc has caption data";
    ASSERT_NE(Decoder(), nullptr);
    // Pictures the decoder dropped as late would take their captions with them.
    EXPECT_EQ(VideoDecoders(Unit().Graph()), std::make_pair(1, 0));
    EXPECT_EQ(Unit().SetClosedCaptions(false), S_OK);
    rig.Bind();
    Unit().Play();
    ASSERT_TRUE(rig.WaitForEvent(EV_PLAYING));

    // The decoder reads the caption even while it is not shown.
    ASSERT_TRUE(WaitForText("HELLO CAPTIONS")) << Decoder()->CaptionText();
    EXPECT_TRUE(Decoder()->CaptionDataSeen());
    double share = -1;
    ASSERT_TRUE(WaitForCaptionArea([](double s) { return s < 0.02; }, &share)) << share;
    const double off = share;

    // The outputs start at the opposite of what is expected, so a call that leaves them untouched
    // fails the checks.
    bool on = true, transparent = true;
    uint32_t colour = 1;
    ASSERT_EQ(Unit().GetClosedCaptionState(&on, &colour, &transparent), S_OK);
    EXPECT_FALSE(on);
    EXPECT_FALSE(transparent) << "the decoder draws an opaque background";
    EXPECT_EQ(colour, 0u);

    // On while playing: the caption comes onto the picture.
    ASSERT_EQ(Unit().SetClosedCaptions(true), S_OK);
    ASSERT_TRUE(WaitForCaptionArea([](double s) { return s > 0.15; }, &share)) << share;
    EXPECT_GT(share, off + 0.1);
    ASSERT_EQ(Unit().GetClosedCaptionState(&on, nullptr, &transparent), S_OK);
    EXPECT_TRUE(on);
    // With this variable set, the main window is also saved to the file it names; the checks don't
    // depend on it.
    if (const char* dump = std::getenv("BMD_CC_SCREENSHOT")) {
        PumpFor(500);
        rig.mainWindow.Grab().save(QString::fromLocal8Bit(dump));
    }

    // And off again.
    ASSERT_EQ(Unit().SetClosedCaptions(false), S_OK);
    ASSERT_TRUE(WaitForCaptionArea([](double s) { return s < 0.02; }, &share)) << share;
    ASSERT_EQ(Unit().GetClosedCaptionState(&on, nullptr, nullptr), S_OK);
    EXPECT_FALSE(on);
}

TEST_F(Captions, theSettingIsAppliedWhenAsked) {
    ASSERT_TRUE(OpenDisc(CaptionedDisc()));
    bool on = true;
    // The setting is applied first as 1 and then as 0, so both directions are seen and neither
    // result can come from the default.
    WriteSettingInt(settings::kCCEnable.name, 1);
    EXPECT_EQ(Unit().ApplyClosedCaptionSetting(), S_OK);
    ASSERT_EQ(Unit().GetClosedCaptionState(&on, nullptr, nullptr), S_OK);
    EXPECT_TRUE(on);
    WriteSettingInt(settings::kCCEnable.name, 0);
    EXPECT_EQ(Unit().ApplyClosedCaptionSetting(), S_OK);
    ASSERT_EQ(Unit().GetClosedCaptionState(&on, nullptr, nullptr), S_OK);
    EXPECT_FALSE(on);

    // The draw mode and colour read back as the decoder has them.
    ASSERT_NE(Decoder(), nullptr);
    EXPECT_EQ(Decoder()->SetDrawBackgroundMode(1), S_OK);
    EXPECT_EQ(Decoder()->SetBackgroundColor(0x00112233), S_OK);
    // A refused mode leaves the earlier one in force: the state read below is still transparent,
    // from mode 1.
    EXPECT_EQ(Decoder()->SetDrawBackgroundMode(2), E_INVALIDARG);
    bool transparent = false;
    uint32_t colour = 0;
    ASSERT_EQ(Unit().GetClosedCaptionState(&on, &colour, &transparent), S_OK);
    EXPECT_TRUE(transparent);
    EXPECT_EQ(colour, 0x00112233u);
}

TEST_F(Captions, theSettingsPagesRequestAppliesTheSetting) {
    ASSERT_TRUE(OpenDisc(CaptionedDisc()));
    WriteSettingInt(settings::kCCEnable.name, 1);
    Unit().OnVideoWindowRequest(VIDEO_REQ_CLOSED_CAPTIONS, 0, 0);
    bool on = false;
    ASSERT_EQ(Unit().GetClosedCaptionState(&on, nullptr, nullptr), S_OK);
    EXPECT_TRUE(on);
}

TEST_F(Captions, aDiscWithoutCaptionsReportsNoCaptionInputAndPlaysNormally) {
    ASSERT_TRUE(OpenDisc(PlainDisc()));
    // The status text may come after the disc has opened, so it is waited for.
    EXPECT_TRUE(PumpUntil([&] { return HasStatusText(kNoCaptionInput); }));
    EXPECT_TRUE(rig.boxes.shown.empty());
    EXPECT_EQ(Unit().SetClosedCaptions(true), S_OK) << "the decoder is there all the same";
    Unit().Play();
    // Reaching the menu shows that playback moves on without captions. The pause after it gives
    // caption data the time to appear, if there were any.
    EXPECT_TRUE(PumpUntil([&] {
        for (const auto& e : rig.events)
            if (e.code == EV_DVD_DOMAIN && e.param == DVD_DOMAIN_VIDEO_MANAGER_MENU)
                return true;
        return false;
    }));
    PumpFor(500);
    ASSERT_NE(Decoder(), nullptr);
    EXPECT_FALSE(Decoder()->CaptionDataSeen());
    EXPECT_EQ(Decoder()->CaptionText(), "");
}

TEST_F(Captions, withoutTheOverlayMixerTheCaptionDecoderIsGone) {
    // Must be written before the disc is opened, because the choice is made while the graph is
    // built.
    WriteSettingInt(settings::kDoNotUseOverlayMixer.name, 1);
    ASSERT_TRUE(OpenDisc(CaptionedDisc()));
    EXPECT_EQ(Decoder(), nullptr);
    EXPECT_NE(Unit().Graph()->FindFilterByName(QStringLiteral("Video Renderer")), nullptr);
    // S_FALSE is still a success code: with no decoder the request has no effect but is no error.
    EXPECT_EQ(Unit().SetClosedCaptions(true), S_FALSE);
    bool on = true, transparent = true;
    uint32_t colour = 7;
    EXPECT_EQ(Unit().GetClosedCaptionState(&on, &colour, &transparent), S_FALSE);
    EXPECT_TRUE(on) << "outputs untouched";
    EXPECT_EQ(colour, 7u);
    // The picture still plays, without captions.
    rig.Bind();
    Unit().Play();
    double share = -1;
    EXPECT_TRUE(PumpUntil([&] {
        share = CaptionAreaShare(CurrentImage(Unit()));
        return share >= 0;
    }));
    PumpFor(1500);
    share = CaptionAreaShare(CurrentImage(Unit()));
    // Needed beside the upper bound, since -1 for a missing picture would also be below 0.02.
    EXPECT_GE(share, 0);
    EXPECT_LT(share, 0.02);
}

// Drives the graph builder directly, without a control unit, so that the fields of the render
// status can be checked.
TEST(CaptionsWithoutTheDecoder, aDiscRendersWithoutCaptionOutputWhenTheDecoderCannotBeHad) {
    captions::RegisterLine21DecoderFilter();
    // Hides the filter for as long as this object lives, so it has to stand before the rendering
    // and last to the end of the test.
    CScopedHiddenFilter hidden(QStringLiteral("Line21 Decoder"));
    auto builder = CreateDvdGraphBuilder();
    dvd::RenderStatus status;
    const HRESULT hr =
        builder->RenderDvdVideoVolume(CaptionedDisc(), dvd::kRenderPreferSoftwareDecoders, &status);
    // S_FALSE marks a partial result: the disc renders, but noClosedCaptionOutput is set. The same
    // disc with the decoder at hand gives S_OK in the test below.
    EXPECT_EQ(hr, S_FALSE);
    EXPECT_EQ(status.noClosedCaptionInput, 0);
    EXPECT_EQ(status.noClosedCaptionOutput, 1);
    EXPECT_EQ(status.failedStreams, 0) << "the picture goes straight to the renderer";
    void* decoder = nullptr;
    EXPECT_EQ(builder->GetDvdInterface(DvdInterfaceId::kLine21Decoder, &decoder), E_NOINTERFACE);
    CFilterGraph* graph = nullptr;
    ASSERT_EQ(builder->GetFiltergraph(&graph), S_OK);
    CGraphPin video =
        graph->FindFilterByName(QStringLiteral("DVD Navigator"))->FindPin(QStringLiteral("Video"));
    ASSERT_TRUE(video.IsConnected());
    EXPECT_EQ(video.ConnectedTo().Filter()->Name(), QStringLiteral("Video Renderer"));
}

TEST_F(Captions, aCaptionedDiscWithAllItsPartsRendersWhole) {
    auto builder = CreateDvdGraphBuilder();
    dvd::RenderStatus status;
    EXPECT_EQ(
        builder->RenderDvdVideoVolume(CaptionedDisc(), dvd::kRenderPreferSoftwareDecoders, &status),
        S_OK);
    EXPECT_EQ(status.noClosedCaptionInput, 0);
    EXPECT_EQ(status.noClosedCaptionOutput, 0);
}

// The transform is connected to the decoder's output, so it receives pictures with the captions
// already drawn, and they must still be recognisable on screen.
TEST_F(Captions, aVideoTransformGoesAfterTheCaptionDecoder) {
    WriteSettingString(settings::kPostVideoDecoderDvdTransform.name, "videobalance");
    ASSERT_TRUE(OpenDisc(CaptionedDisc()));
    ASSERT_NE(Decoder(), nullptr);
    CGraphPin output = Decoder()->FindPin(QStringLiteral("Output"));
    ASSERT_TRUE(output.IsConnected());
    EXPECT_EQ(output.ConnectedTo().Filter()->Name(), QStringLiteral("videobalance"));
    EXPECT_EQ(Unit().SetClosedCaptions(true), S_OK);
    rig.Bind();
    Unit().Play();
    EXPECT_TRUE(WaitForText("HELLO CAPTIONS"))
        << Decoder()->CaptionText() << " / " << DescribeGraph(Unit());
    double share = -1;
    EXPECT_TRUE(WaitForCaptionArea([](double s) { return s > 0.15; }, &share)) << share;
}

TEST_F(Captions, aFileWithoutTheDecoderPlaysWithoutCaptions) {
    captions::RegisterLine21DecoderFilter();
    // In place before the file is opened, as that is when the filters are chosen.
    CScopedHiddenFilter hidden(QStringLiteral("Line21 Decoder"));
    ASSERT_TRUE(rig.OpenAndWait(CaptionedFile("a53.mpg"), false));
    EXPECT_EQ(Decoder(), nullptr);
    EXPECT_EQ(Unit().SetClosedCaptions(true), S_FALSE);
    Unit().Play();
    EXPECT_TRUE(rig.WaitForEvent(EV_PLAYING));
}

TEST_F(Captions, aDecoderOfAnotherFormatStillDropsLatePictures) {
    ASSERT_TRUE(rig.OpenAndWait(CaptionedFile("mpeg4.mkv"), false));
    ASSERT_NE(Decoder(), nullptr);
    // One decoder, and it still drops late pictures, although the caption decoder is in the graph.
    // The captioned disc and the A/53 files give (1, 0) instead.
    EXPECT_EQ(VideoDecoders(Unit().Graph()), std::make_pair(1, 1));
    Unit().Play();
    EXPECT_TRUE(rig.WaitForEvent(EV_PLAYING));
}

// Takes the rig and helpers from Captions and adds the file name as the parameter.
class CaptionedFiles : public Captions, public ::testing::WithParamInterface<const char*> {};

TEST_P(CaptionedFiles, showA53CaptionsThroughGenericRenderingWhenOn) {
    ASSERT_TRUE(rig.OpenAndWait(CaptionedFile(GetParam()), false));
    ASSERT_NE(Decoder(), nullptr);
    EXPECT_EQ(Unit().SetClosedCaptions(true), S_OK);
    rig.Bind();
    Unit().Play();
    ASSERT_TRUE(WaitForText("HELLO")) << (Decoder() ? Decoder()->CaptionText() : "no decoder");
    EXPECT_EQ(VideoDecoders(Unit().Graph()), std::make_pair(1, 0));
    double share = -1;
    // The bound is lower than the disc's 0.15 because "HELLO" has 5 characters against the 14 of
    // "HELLO CAPTIONS" and covers less of the row.
    ASSERT_TRUE(WaitForCaptionArea([](double s) { return s > 0.05; }, &share)) << share;
    bool on = false;
    ASSERT_EQ(Unit().GetClosedCaptionState(&on, nullptr, nullptr), S_OK);
    EXPECT_TRUE(on);
}

INSTANTIATE_TEST_SUITE_P(ProgramAndTransportStreams, CaptionedFiles,
                         ::testing::Values("a53.mpg", "a53.ts"), [](const auto& info) {
                             // Test names can't contain a dot, so the extension is turned into a
                             // word: "a53.mpg" from position 4 is "mpg". Every other extension
                             // becomes transportStream, so a third file needs a name of its own
                             // here, as names must be unique.
                             return std::string(info.param).substr(4) == "mpg"
                                        ? std::string("programStream")
                                        : std::string("transportStream");
                         });

}  // namespace
