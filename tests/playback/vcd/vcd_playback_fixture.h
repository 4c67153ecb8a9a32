#pragma once
// The fixture of the VideoCD tests through the control unit: a unit rigged as the main
// window sets it up, the generated images opened through OpenVideoCd, and looks at the
// picture through the unit's frame capture.

#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>
#include <cstdlib>

#include "playback/control_unit/control_unit.h"
#include "playback/vcd/vcd_interfaces.h"
#include "tests/playback/control_unit/cu_test_support.h"
#include "tests/playback/vcd/vcd_test_support.h"
#include "tests/support/test_environment.h"

namespace vcd_test {

using namespace cu_test;

inline constexpr int kPictureWidth = 352;
inline constexpr int kPictureHeight = 240;

// Mean absolute difference of two pictures' channels, 0..255 (scaled to one size).
inline double Difference(const QImage& a, const QImage& b) {
    const QImage x = a.convertToFormat(QImage::Format_RGB32).scaled(88, 60);
    const QImage y = b.convertToFormat(QImage::Format_RGB32).scaled(88, 60);
    double sum = 0;
    for (int row = 0; row < x.height(); ++row)
        for (int col = 0; col < x.width(); ++col) {
            const QRgb p = x.pixel(col, row), q = y.pixel(col, row);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                   std::abs(qBlue(p) - qBlue(q));
        }
    return sum / (3.0 * x.width() * x.height());
}

class VideoCdPlayback : public ::testing::Test {
protected:
    void SetUp() override {
        test_env::ClearSettings();
        ASSERT_TRUE(dir.isValid());
    }

    bool Open(const char* image) {
        const size_t from = rig.events.size();
        rig.Unit().OpenVideoCd(vcd_test::Image(image));
        return rig.WaitForEvent(EV_VCD_OPENED, from, 5000);
    }
    IVideoCdInfo* Info() { return rig.Unit().VideoCdInfo(); }
    bool WaitForTrack(int track, int boundMs = kWaitMs) {
        return PumpUntil([&] { return Info() && Info()->CurrentTrack() == track; }, boundMs);
    }
    bool WaitForList(int lid, int boundMs = kWaitMs) {
        return PumpUntil([&] { return Info() && Info()->CurrentListId() == lid; }, boundMs);
    }
    // The picture on screen, through the unit's frame capture.
    QImage Capture() {
        const QString path = dir.filePath(QStringLiteral("frame%1.bmp").arg(++captures));
        if (!rig.Unit().CaptureFrame(path))
            return {};
        return QImage(path);
    }
    // Waits until the capture shows a picture far from `other` (or close to it).
    QImage WaitForPicture(const QImage& other, bool differs) {
        QImage now;
        PumpUntil([&] {
            now = Capture();
            return !now.isNull() && (Difference(now, other) > 20) == differs;
        });
        return now;
    }
    bool WaitPosition(int64_t atLeastMs) {
        return PumpUntil([&] { return rig.Unit().GetPosition() >= atLeastMs; });
    }

    ControlUnitRig rig;
    QTemporaryDir dir;
    int captures = 0;
};

}  // namespace vcd_test
