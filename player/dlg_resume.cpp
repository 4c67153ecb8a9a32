// Where a file was left: remembered when it closes before its end, offered when it opens
// again ("Continue from 0:42:17?"), forgotten when it plays to its end.

#include "player/brenlo_dvd_dlg.h"

#include "app/settings/setting_names.h"
#include "app/settings/settings_store.h"
#include "playback/control_unit/control_unit.h"
#include "settings_ui/dialogs/warning_dlg.h"

#include <QCheckBox>
#include "res/player_string_ids.h"

namespace {

// The three functions share resumeKey_, which names the open file in resumeStore_ and is empty
// when there is nothing to track. A stored position is looked up on opening, written or dropped on
// closing, and dropped on completion. The constants are the values of the resume setting;
// OfferToContinue also writes two of them back.
constexpr int kResumeNever = 0;
constexpr int kResumeAsk = 1;
constexpr int kResumeAlways = 2;
// The question answers itself with "Continue" after this many seconds.
constexpr int kResumeCountdownSeconds = 10;

}  // namespace

// Must run while the unit still has its graph, because position and duration are read from it.
// Discs are left out by the media mode.
void CBrenloDVDDlg::RememberWhereMediumStands() {
    if (resumeKey_.isEmpty() || !unit_ || !unit_->Graph() ||
        (mediaMode_ != MEDIA_FILE && mediaMode_ != MEDIA_NO_VIDEO))
        return;
    // Taking the key out of the member makes a second call for the same closing do nothing.
    const QString key = std::exchange(resumeKey_, QString());
    const int64_t position = unit_->GetPosition();
    const int64_t duration = unit_->GetDuration();
    // Within the end margin the file counts as finished and its entry is dropped. A duration of 0
    // gives no end to compare with, so the position is stored.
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
    const int mode =
        ReadSettingInt(settings::kResumePlayback.name, settings::kResumePlayback.defaultInt);
    if (mode == kResumeNever)
        return;
    const std::optional<ResumePoint> point = resumeStore_.Lookup(resumeKey_);
    if (!point)
        return;
    // With the setting at 2 the seek happens without a question; at 1 the answer below decides.
    bool resume = mode == kResumeAlways;
    if (mode == kResumeAsk) {
        CWarningDlg question(frame_ ? frame_->Window() : this);
        question.SetMessage(
            QStringLiteral("Continue from %1?").arg(FormatResumeTime(point->positionMs)));
        question.SetOkCaption(IDS_RESUME_CONTINUE);
        question.SetCancelCaption(IDS_RESUME_FROM_START);
        question.SetCountdown(kResumeCountdownSeconds);
        question.ShowCheckBox(true);
        // A callback, when set, answers in place of the modal dialog.
        if (resumeQuestionAnswer_)
            resume = resumeQuestionAnswer_(question);
        else
            resume = question.exec() == QDialog::Accepted;
        // The tick box turns this one answer into the rule for later files: Continue stores 2,
        // starting over stores 0, and neither value asks again.
        if (question.CheckBox()->isChecked())
            WriteSettingInt(settings::kResumePlayback.name, resume ? kResumeAlways : kResumeNever);
    }
    if (resume)
        unit_->SeekTo(point->positionMs);
}
