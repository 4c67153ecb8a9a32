// Where a file or a DVD title was left: remembered when it closes before its end, offered
// when it opens again ("Continue from 0:42:17?"), forgotten when it plays to its end.

#include "player/brenlo_dvd_dlg.h"

#include "app/settings/setting_names.h"
#include "app/settings/settings_store.h"
#include "playback/control_unit/control_unit.h"
#include "playback/dvd/dvd_control.h"
#include "playback/dvd/dvd_disc_id.h"
#include "playback/dvd/dvd_info.h"
#include "playback/dvd/dvd_time.h"
#include "settings_ui/dialogs/warning_dlg.h"

#include <QCheckBox>
#include "res/player_string_ids.h"

namespace {

constexpr int kResumeNever = 0;
constexpr int kResumeAsk = 1;
constexpr int kResumeAlways = 2;
// The question answers itself with "Continue" after this many seconds.
constexpr int kResumeCountdownSeconds = 10;
// A DVD's time is reported about once a second: a title left this close to its length
// was played to its end.
constexpr int64_t kDvdEndMarginMs = 1500;

int64_t MsOfTimeCode(dvd::TimeCode code) {
    return dvd::TicksFromTimeCode(code) / 90;
}

}  // namespace

void CBrenloDVDDlg::RememberWhereMediumStands() {
    if (mediaMode_ == MEDIA_DVD && !resumeKey_.isEmpty()) {
        // Where the title stands now, if one plays; kept or forgotten as at its end. A
        // title still on its way to where it was left keeps the place it had.
        dvdOffer_.reset();
        if (!std::exchange(dvdSeek_, std::nullopt))
            OnDvdTimeForResume();
        OnDvdDomainForResume(DVD_DOMAIN_STOP);
        resumeKey_.clear();
        return;
    }
    if (resumeKey_.isEmpty() || !unit_ || !unit_->Graph() ||
        (mediaMode_ != MEDIA_FILE && mediaMode_ != MEDIA_NO_VIDEO))
        return;
    const QString key = std::exchange(resumeKey_, QString());
    const int64_t position = unit_->GetPosition();
    const int64_t duration = unit_->GetDuration();
    if (duration > 0 && position >= duration - CResumeStore::kEndMarginMs)
        resumeStore_.Forget(key);
    else
        resumeStore_.Remember({key, position});
}

// Keeps the key, unlike the function above, so a file that is repeated and then closed halfway can
// still be remembered.
void CBrenloDVDDlg::ForgetWhereMediumStood() {
    if (!resumeKey_.isEmpty())
        resumeStore_.Forget(resumeKey_);
}

void CBrenloDVDDlg::OfferToContinue() {
    if (resumeKey_.isEmpty() || !unit_)
        return;
    const std::optional<ResumePoint> point = resumeStore_.Lookup(resumeKey_);
    if (point && AskToContinue(*point))
        unit_->SeekTo(point->positionMs);
}

bool CBrenloDVDDlg::AskToContinue(const ResumePoint& point) {
    const int mode =
        ReadSettingInt(settings::kResumePlayback.name, settings::kResumePlayback.defaultInt);
    if (mode == kResumeNever)
        return false;
    bool resume = mode == kResumeAlways;
    if (mode == kResumeAsk) {
        CWarningDlg question(frame_ ? frame_->Window() : this);
        question.SetMessage(
            QStringLiteral("Continue from %1?").arg(FormatResumeTime(point.positionMs)));
        question.SetOkCaption(IDS_RESUME_CONTINUE);
        question.SetCancelCaption(IDS_RESUME_FROM_START);
        question.SetCountdown(kResumeCountdownSeconds);
        question.ShowCheckBox(true);
        if (resumeQuestionAnswer_)
            resume = resumeQuestionAnswer_(question);
        else
            resume = question.exec() == QDialog::Accepted;
        if (question.CheckBox()->isChecked())
            WriteSettingInt(settings::kResumePlayback.name, resume ? kResumeAlways : kResumeNever);
    }
    return resume;
}

void CBrenloDVDDlg::StartDvdResume() {
    dvdOffer_.reset();
    dvdSeek_.reset();
    dvdPlace_.reset();
    dvdTitleLengthMs_ = 0;
    resumeKey_.clear();
    IDvdInfo* info = unit_ ? unit_->DvdInfo() : nullptr;
    std::string root;
    if (!info || dvdresult::Failed(info->GetRoot(&root)))
        return;
    // A volume without an id is not remembered at all.
    const std::string id = dvd::DiscIdOfVolume(root);
    if (id.empty())
        return;
    resumeKey_ = ResumeKeyForDvd(QByteArray::fromHex(QByteArray::fromStdString(id)));
    const std::optional<ResumePoint> point = resumeStore_.Lookup(resumeKey_);
    if (point && point->title > 0)
        dvdOffer_ = point;
}

void CBrenloDVDDlg::OnDvdDomainForResume(int32_t domain) {
    if (resumeKey_.isEmpty() || !unit_)
        return;
    if (domain != DVD_DOMAIN_TITLE && dvdPlace_) {
        // The title was left: at its end it is forgotten, before it kept.
        const ResumePoint place = *std::exchange(dvdPlace_, std::nullopt);
        if (dvdTitleLengthMs_ > 0 && place.positionMs >= dvdTitleLengthMs_ - kDvdEndMarginMs)
            resumeStore_.Forget(resumeKey_);
        else
            resumeStore_.Remember(place);
    }
    if (domain != DVD_DOMAIN_STOP)
        OfferDvdResume();
}

// The question comes once the disc has started (its first domain or time).
void CBrenloDVDDlg::OfferDvdResume() {
    if (!dvdOffer_ || !unit_)
        return;
    const ResumePoint point = *std::exchange(dvdOffer_, std::nullopt);
    if (!AskToContinue(point) || !unit_)
        return;
    // Title play, then a time search once the title has started; a disc that prohibits
    // either starts as usual.
    IDvdControl* control = unit_->DvdControl();
    const auto uops = static_cast<uint32_t>(unit_->GetDvdUops());
    if (!control || (uops & (dvd::kUopTitlePlay | dvd::kUopTitleOrTimePlay)))
        return;
    const dvd::TimeCode time = dvd::TimeCodeFromTicks(point.positionMs * 90, dvd::kFrameRate25);
    if (dvdresult::Succeeded(control->TimePlay(static_cast<uint32_t>(point.title), time)))
        dvdSeek_ = point;
}

void CBrenloDVDDlg::OnDvdTimeForResume() {
    if (resumeKey_.isEmpty() || !unit_)
        return;
    OfferDvdResume();
    if (!unit_ || unit_->GetDvdDomain() != DVD_DOMAIN_TITLE)
        return;
    IDvdInfo* info = unit_->DvdInfo();
    dvd::PlaybackLocation location;
    if (!info || dvdresult::Failed(info->GetCurrentLocation(&location)) || location.title == 0 ||
        location.timeCode == 0xFFFFFFFFu)
        return;
    if (dvdSeek_) {
        // The first time of the title asked for (where the search took it, or its start
        // where the title prohibits the search) ends the way there.
        if (location.title == static_cast<uint32_t>(dvdSeek_->title))
            dvdSeek_.reset();
        return;
    }
    dvd::TimeCode length = 0;
    if (dvdresult::Succeeded(info->GetTotalTitleTime(&length)))
        dvdTitleLengthMs_ = MsOfTimeCode(length);
    dvdPlace_ = ResumePoint{resumeKey_, MsOfTimeCode(location.timeCode),
                            static_cast<int>(location.title), static_cast<int>(location.chapter)};
}
