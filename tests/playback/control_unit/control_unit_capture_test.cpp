// Frame capture into real BMP files from the picture on screen.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include "playback/control_unit/control_unit.h"
#include "tests/playback/control_unit/cu_test_support.h"
#include "tests/support/media_fixtures.h"
#include "tests/support/test_environment.h"

using namespace cu_test;

namespace {

// Checks that the control unit writes the picture on screen into a BMP file, and how it refuses
// when it cannot. The video tests on the shared rig open a file, pause and seek through the
// fixture, then pump until the renderer shows the expected frame, because the seek is still under
// way when the helper returns. Only then do they call CaptureFrame and compare the file, the
// return value and the recorded message boxes. The last test captures without a picture source and
// expects a refusal with no message.
class ControlUnitCapture : public ::testing::Test {
protected:
    void SetUp() override {
        test_env::ClearSettings();
        ASSERT_TRUE(dir.isValid());
    }
    void OpenAt(const char* file, int64_t ms) {
        ASSERT_TRUE(rig.OpenAndWait(MediaFile(file), true));
        rig.Bind();
        rig.Unit().Pause();
        rig.Unit().SeekTo(ms);
    }
    // Declared before the rig, so it is destroyed after it: the control unit is gone before the
    // folder and its files are removed.
    QTemporaryDir dir;
    ControlUnitRig rig;
};

TEST_F(ControlUnitCapture, writesTheFrameOnScreenAsABitmapFile) {
    OpenAt("ps_mpeg2_ac3.mpg", 2000);
    const int shown = 50;  // 2 s at 25 frames per second
    ASSERT_TRUE(PumpUntil([&] { return RendererFrame(rig.Unit()) == shown; }))
        << "frame shown: " << RendererFrame(rig.Unit()) << ", " << DescribeGraph(rig.Unit());
    const QString path = dir.filePath("frame.bmp");
    ASSERT_TRUE(rig.Unit().CaptureFrame(path));
    EXPECT_TRUE(rig.boxes.shown.empty());

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    const auto* p = reinterpret_cast<const uchar*>(bytes.constData());
    // An ASSERT, because the header fields below are read at fixed offsets up to byte 26 and must
    // not run past a short file.
    ASSERT_GE(bytes.size(), 54);
    EXPECT_EQ(bytes.left(2), QByteArray("BM"));
    EXPECT_EQ(qFromLittleEndian<uint32_t>(p + 2), uint32_t(bytes.size()));
    EXPECT_EQ(qFromLittleEndian<uint32_t>(p + 6), 0u);  // both reserved words
    EXPECT_EQ(qFromLittleEndian<uint32_t>(p + 10), 54u);
    // A row is 720 * 3 = 2160 bytes, already a multiple of four, so BMP row padding adds nothing:
    // 54 + 2160 * 480 = 1036854 bytes.
    EXPECT_EQ(bytes.size(), 14 + 40 + 720 * 3 * 480);  // 24-bit 720 x 480
    EXPECT_EQ(qFromLittleEndian<int32_t>(p + 14 + 4), 720);
    EXPECT_EQ(qFromLittleEndian<int32_t>(p + 14 + 8), 480);
    // The picture in the file is the frame that was shown.
    EXPECT_EQ(media_fixtures::FrameNumberInDib(p + 14, size_t(bytes.size() - 14)), shown);
}

TEST_F(ControlUnitCapture, replacesAnExistingFile) {
    OpenAt("video_only.mpg", 1000);
    const QString path = dir.filePath("again.bmp");
    {
        // The scope closes the old file, which flushes its bytes to disk before the capture
        // replaces it.
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        // Far larger than the capture, so any tail left from the old content would show in the
        // size check: 54 + 1056 * 288 = 304182 bytes against 10000000.
        old.write(QByteArray(10 * 1000 * 1000, 'x'));
    }
    ASSERT_TRUE(PumpUntil([&] { return RendererFrame(rig.Unit()) == 25; }))
        << "frame shown: " << RendererFrame(rig.Unit()) << ", " << DescribeGraph(rig.Unit());
    ASSERT_TRUE(rig.Unit().CaptureFrame(path));
    EXPECT_EQ(QFileInfo(path).size(), 14 + 40 + 352 * 3 * 288);
}

TEST_F(ControlUnitCapture, aFileThatCannotBeWrittenIsNamedInTheMessageAndNothingSucceeds) {
    OpenAt("video_only.mpg", 1000);
    ASSERT_TRUE(PumpUntil([&] { return RendererFrame(rig.Unit()) == 25; }))
        << "frame shown: " << RendererFrame(rig.Unit()) << ", " << DescribeGraph(rig.Unit());
    struct Case {
        QString path;
        const char* cause;
    };
    QDir(dir.path()).mkdir("locked");
    // The folder can be read and entered but not written, so creating a file in it fails with a
    // permission error.
    QFile::setPermissions(dir.filePath("locked"), QFile::ReadOwner | QFile::ExeOwner);
    const bool root = geteuid() == 0;  // root writes anywhere
    std::vector<Case> cases = {{dir.filePath("missing/frame.bmp"), "was not found"},
                               {dir.path(), "is a folder"}};
    if (!root)
        cases.push_back({dir.filePath("locked/frame.bmp"), "was denied"});
    for (const Case& c : cases) {
        // Cleared for each case, so that the count of one below belongs to this call alone.
        rig.boxes.shown.clear();
        EXPECT_FALSE(rig.Unit().CaptureFrame(c.path)) << c.path.toStdString();
        ASSERT_EQ(rig.boxes.shown.size(), 1u);
        EXPECT_TRUE(rig.boxes.shown[0].text.contains(c.path))
            << rig.boxes.shown[0].text.toStdString();
        EXPECT_TRUE(rig.boxes.shown[0].text.contains(QLatin1String(c.cause)))
            << rig.boxes.shown[0].text.toStdString();
    }
    // A full disk: the half-written file does not stay.
    if (QFile::exists("/dev/full")) {
        rig.boxes.shown.clear();
        // On Linux this device opens normally and fails on writing for lack of space, so the error
        // comes from the write and not from the open as in the cases above.
        EXPECT_FALSE(rig.Unit().CaptureFrame("/dev/full"));
        ASSERT_EQ(rig.boxes.shown.size(), 1u);
        EXPECT_TRUE(rig.boxes.shown[0].text.contains("/dev/full"));
        EXPECT_TRUE(rig.boxes.shown[0].text.contains("not enough space"));
    }
}

TEST_F(ControlUnitCapture, withoutVideoOrWindowsThereIsNothingToCapture) {
    ASSERT_TRUE(rig.OpenAndWait(MediaFile("audio_only.mp3"), false));
    EXPECT_FALSE(rig.Unit().CaptureFrame(dir.filePath("none.bmp")));
    EXPECT_TRUE(rig.boxes.shown.empty());
    EXPECT_FALSE(QFile::exists(dir.filePath("none.bmp")));

    // A second rig, because both window pointers have to be null before the file is opened, and
    // its message boxes are recorded apart from the first one's.
    ControlUnitRig windowless;
    windowless.Unit().mainVideoWindow = nullptr;
    windowless.Unit().separateVideoWindow = nullptr;
    ASSERT_TRUE(windowless.OpenAndWait(MediaFile("video_only.mpg"), false));
    EXPECT_FALSE(windowless.Unit().CaptureFrame(dir.filePath("none.bmp")));
    EXPECT_TRUE(windowless.boxes.shown.empty());
}

}  // namespace
