/*
 * Shows what the running disc is doing and lets the user switch its angle, audio track and
 * subtitle track. OnSetActive asks the source's info interface for the present state, and a query
 * that fails shows as unknown text or as a disabled choice. A pick in a list only sets a bit in
 * changed_; OnOK passes the marked picks to the control interface. The list rows carry no data of
 * their own, so the page converts between row numbers and the disc's angle and stream numbers both
 * when filling and when applying.
 */
#include "settings_ui/sheet/nav_page.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

#include "playback/dvd/dvd_control.h"
#include "playback/dvd/dvd_info.h"
#include "playback/dvd/dvd_language.h"
#include "res/string_table.h"
#include "settings_ui/sheet/dvd_sheet_source.h"
#include "settings_ui/sheet/dvd_texts.h"

namespace {

constexpr int kUnknown = 680;
constexpr int kSideA = 707;
constexpr int kSideB = 708;
constexpr int kVisible = 709;
constexpr int kHidden = 710;
constexpr int kNoSubtitles = 716;
constexpr std::uint32_t kUopAngleChange = 0x400000;

// Negative results are failures; zero and positive ones count as success, so a test for zero alone
// would be too strict.
bool Ok(dvdresult::Result result) {
    return result >= 0;
}

// Prefers the English name of the language. Without one it numbers the track from one: stream 0 of
// kind "Audio Track" becomes "Audio Track 1".
QString StreamName(std::uint32_t languageId, const QString& kind, std::uint32_t stream) {
    const std::string name = dvd::EnglishLanguageName(languageId);
    if (!name.empty())
        return QString::fromStdString(name);
    return QStringLiteral("%1 %2").arg(kind).arg(stream + 1);
}

}  // namespace

CBmdDvdNavPage::CBmdDvdNavPage(QWidget* parent)
    : CSheetPage(QStringLiteral("Current DVD Settings"), parent) {
    // The facts start with the unknown text, which stays on show as long as OnSetActive finds no
    // info interface.
    auto label = [this] { return new QLabel(LoadString(kUnknown), this); };
    discSide = label();
    titles = label();
    subtitles = label();
    currentAngle = label();
    currentTitle = label();
    currentChapter = label();
    position = label();
    duration = label();
    angleCount = label();
    angles = new QComboBox(this);
    audio = new QComboBox(this);
    subtitleTracks = new QComboBox(this);

    auto* facts = new QGroupBox(QStringLiteral("Current Disc"), this);
    auto* factLayout = new QFormLayout(facts);
    factLayout->addRow(QStringLiteral("Disc Side"), discSide);
    factLayout->addRow(QStringLiteral("Titles on Disc"), titles);
    factLayout->addRow(QStringLiteral("Subtitles"), subtitles);
    factLayout->addRow(QStringLiteral("Current Angle"), currentAngle);
    factLayout->addRow(QStringLiteral("Current Title"), currentTitle);
    factLayout->addRow(QStringLiteral("Current Chapter"), currentChapter);
    factLayout->addRow(QStringLiteral("Current Position"), position);
    factLayout->addRow(QStringLiteral("Current Duration"), duration);

    auto* choices = new QGroupBox(QStringLiteral("Change"), this);
    auto* choiceLayout = new QGridLayout(choices);
    choiceLayout->addWidget(new QLabel(QStringLiteral("Select a Viewing Angle"), choices), 0, 0);
    choiceLayout->addWidget(angles, 0, 1);
    choiceLayout->addWidget(new QLabel(QStringLiteral("out of"), choices), 0, 2);
    choiceLayout->addWidget(angleCount, 0, 3);
    choiceLayout->addWidget(new QLabel(QStringLiteral("Select an Audio Track"), choices), 1, 0);
    choiceLayout->addWidget(audio, 1, 1, 1, 3);
    choiceLayout->addWidget(new QLabel(QStringLiteral("Select a Subtitle Track"), choices), 2, 0);
    choiceLayout->addWidget(subtitleTracks, 2, 1, 1, 3);

    auto* note = new QLabel(
        QStringLiteral("Changes made to the Current DVD Settings will be lost when playback "
                       "stops. Not all discs support all options."),
        this);
    note->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(facts);
    layout->addWidget(choices);
    layout->addWidget(note);
    layout->addStretch();

    // The activated signal reports a user's pick, not a change made by code. It also fires when
    // the current row is picked again, and such a pick is marked and sent too.
    connect(angles, &QComboBox::activated, this, [this] { Mark(kAngle); });
    connect(audio, &QComboBox::activated, this, [this] { Mark(kAudio); });
    connect(subtitleTracks, &QComboBox::activated, this, [this] { Mark(kSubtitle); });
}

void CBmdDvdNavPage::Mark(unsigned flag) {
    if (loading_)
        return;
    changed_ |= flag;
    SetModified();
}

void CBmdDvdNavPage::OnSetActive() {
    IDvdInfo* info = source_ ? source_->Info() : nullptr;
    const QString unknown = LoadString(kUnknown);
    // Leaves before loading_ is set, so the early return cannot leave Mark switched off.
    if (!info)
        return;
    loading_ = true;

    std::uint32_t volumes = 0, volume = 0, side = 0, titleCount = 0;
    if (Ok(info->GetCurrentVolumeInfo(&volumes, &volume, &side, &titleCount))) {
        discSide->setText(LoadString(side == 1 ? kSideA : side == 2 ? kSideB : kUnknown));
        titles->setText(QString::number(titleCount));
    } else {
        discSide->setText(unknown);
        titles->setText(unknown);
    }

    std::uint32_t subCount = 0, subCurrent = 0;
    bool subDisabled = true;
    const bool subOk = Ok(info->GetCurrentSubpicture(&subCount, &subCurrent, &subDisabled));
    subtitles->setText(subOk ? LoadString(subDisabled ? kHidden : kVisible) : unknown);

    std::uint32_t angleTotal = 0, angleCurrent = 0;
    const bool angleOk = Ok(info->GetCurrentAngle(&angleTotal, &angleCurrent));
    currentAngle->setText(angleOk ? QString::number(angleCurrent) : unknown);

    dvd::PlaybackLocation location;
    if (Ok(info->GetCurrentLocation(&location))) {
        currentTitle->setText(QString::number(location.title));
        // A chapter of 0xFFFFFFFF is taken as not known and is not shown as a number.
        currentChapter->setText(
            location.chapter == 0xFFFFFFFFu ? unknown : QString::number(location.chapter));
        const QString time = DvdTimeCodeText(location.timeCode);
        position->setText(time.isEmpty() ? unknown : time);
    } else {
        currentTitle->setText(unknown);
        currentChapter->setText(unknown);
        position->setText(unknown);
    }
    dvd::TimeCode total = 0;
    const QString totalText =
        Ok(info->GetTotalTitleTime(&total)) ? DvdTimeCodeText(total) : QString();
    duration->setText(totalText.isEmpty() ? unknown : totalText);

    if (!angleOk) {
        angleCount->setText(QStringLiteral("0"));
        angles->setEnabled(false);
    } else if (angles->count() != int(angleTotal)) {
        angleCount->setText(QString::number(angleTotal));
        angles->clear();
        for (std::uint32_t i = 1; i <= angleTotal; ++i) angles->addItem(QString::number(i));
        std::uint32_t uops = 0;
        // The mask counts only when the query succeeds and the value is not all ones, which has
        // the angle bit set as well and would otherwise read as a ban. A failed query leaves the
        // list enabled.
        const bool forbidden =
            Ok(info->GetCurrentUOPS(&uops)) && uops != 0xFFFFFFFFu && (uops & kUopAngleChange);
        angles->setEnabled(!forbidden);
        // Angles count from one and rows from zero: angle 3 is row 2. OnOK adds the one back.
        angles->setCurrentIndex(int(angleCurrent) - 1);
    }

    audio->clear();
    std::uint32_t audioCount = 0, audioCurrent = 0;
    const bool audioOk = Ok(info->GetCurrentAudio(&audioCount, &audioCurrent));
    if (audioOk)
        for (std::uint32_t i = 0; i < audioCount; ++i) {
            // Starts at zero for each stream, so a query that writes nothing cannot give this
            // track the language of the one before.
            std::uint32_t language = 0;
            info->GetAudioLanguage(i, &language);
            audio->addItem(StreamName(language, QStringLiteral("Audio Track"), i));
        }
    audio->setEnabled(audioOk && audio->count() > 0);
    // Rows and audio streams share their numbers, as each stream adds exactly one row, in order.
    if (audioOk)
        audio->setCurrentIndex(int(audioCurrent));

    subtitleTracks->clear();
    subtitleTracks->addItem(LoadString(kNoSubtitles));
    if (subOk)
        for (std::uint32_t i = 0; i < subCount; ++i) {
            std::uint32_t language = 0;
            info->GetSubpictureLanguage(i, &language);
            subtitleTracks->addItem(StreamName(language, QStringLiteral("Subtitle Track"), i));
        }
    // Row 0 means no subtitles, so stream 2 is row 3. Hidden subtitles select row 0 even if the
    // disc still reports a current stream.
    subtitleTracks->setCurrentIndex(subOk && !subDisabled ? int(subCurrent) + 1 : 0);
    subtitleTracks->setEnabled(subOk);
    // Bits from earlier picks that were never confirmed are dropped, so a later OK does not send
    // them.
    changed_ = 0;
    loading_ = false;
}

void CBmdDvdNavPage::OnOK() {
    IDvdControl* control = source_ ? source_->Control() : nullptr;
    // Without a control interface the picks are dropped and not kept for later, since changed_ is
    // cleared either way.
    if (control) {
        if ((changed_ & kAngle) && angles->currentIndex() >= 0)
            control->AngleChange(std::uint32_t(angles->currentIndex() + 1));
        if ((changed_ & kAudio) && audio->currentIndex() >= 0)
            control->AudioStreamChange(std::uint32_t(audio->currentIndex()));
        if (changed_ & kSubtitle) {
            // Undoes the shift made when filling: row 3 asks for stream 2 with display on, while
            // row 0, or no row, turns subtitles off.
            const int chosen = subtitleTracks->currentIndex();
            if (chosen <= 0)
                control->SubpictureStreamChange(dvd::kSubpictureNone, false);
            else
                control->SubpictureStreamChange(std::uint32_t(chosen - 1), true);
        }
    }
    changed_ = 0;
}
