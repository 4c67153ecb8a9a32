#pragma once
// What the DVD pages of the settings sheet ask about the running disc: the navigator's
// information and control interfaces, and the few facts the control unit keeps of its
// own (last domain, still with buttons, playing time, frame rate, picture size).

#include <QSize>
#include <cstdint>
#include <functional>

class IDvdInfo;
class IDvdControl;

class IDvdSheetSource {
public:
    virtual ~IDvdSheetSource() = default;
    // Null while no DVD is open.
    virtual IDvdInfo* Info() = 0;
    virtual IDvdControl* Control() = 0;
    // A dvd::Domain value; 0 when none was reported.
    virtual std::int32_t LastDomain() = 0;
    virtual bool StillWithButtons() = 0;
    // Seconds into the title, -1 when unknown.
    virtual std::int64_t PlayingSeconds() = 0;
    // The time code's frame rate code: 1 for 25, 3 for 30 frames a second.
    virtual std::uint32_t FrameRateCode() = 0;
    // The video window's size.
    virtual QSize VideoSize() = 0;
};

// A source that asks a navigator for everything, including the domain and the time;
// the picture size comes from `videoSize` when given.
class CNavigatorSheetSource final : public IDvdSheetSource {
public:
    CNavigatorSheetSource(IDvdInfo* info, IDvdControl* control,
                          std::function<QSize()> videoSize = {});
    IDvdInfo* Info() override { return info_; }
    IDvdControl* Control() override { return control_; }
    std::int32_t LastDomain() override;
    bool StillWithButtons() override;
    std::int64_t PlayingSeconds() override;
    std::uint32_t FrameRateCode() override;
    QSize VideoSize() override { return videoSize_ ? videoSize_() : QSize(); }

private:
    IDvdInfo* info_;
    IDvdControl* control_;
    std::function<QSize()> videoSize_;
};
