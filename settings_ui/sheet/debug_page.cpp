/*
 * Shows the live state of the DVD navigator as text: position, streams, parental levels and
 * register values. Refresh() pulls everything from the page's source and its IDvdInfo, and works
 * only between OnSetActive and OnKillActive. The two register lists are filled in full by their
 * refill callbacks, while Refresh() rewrites only the row selected in each. Status messages take a
 * separate path and are appended as they arrive, whether or not the page is active.
 */
#include "settings_ui/sheet/debug_page.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>
#include <utility>

#include "playback/dvd/dvd_info.h"
#include "res/string_table.h"
#include "settings_ui/sheet/dvd_sheet_source.h"
#include "settings_ui/sheet/dvd_texts.h"

namespace {

constexpr int kUnknown = 680;

// Only negative results are failures; zero and positive values both count as success.
bool Ok(dvdresult::Result result) {
    return result >= 0;
}

}  // namespace

CBmdDvdDebug::CBmdDvdDebug(QWidget* parent) : CSheetPage(QStringLiteral("DVD Debug"), parent) {
    // Makes a value label that shows "-" until Refresh() first writes to it. Its parent is the
    // page at first; adding it to the grid below hands it over to the group box.
    auto label = [this] {
        auto* text = new QLabel(QStringLiteral("-"), this);
        text->setTextInteractionFlags(Qt::TextSelectableByMouse);
        return text;
    };
    domain = label();
    stillMode = label();
    titleNumber = label();
    chapterNumber = label();
    duration = label();
    validUops = label();
    audioStream = label();
    audioChannels = label();
    audioMode = label();
    subtitles = label();
    videoMode = label();
    sourceResolution = label();
    currentResolution = label();
    parental = label();

    auto* state = new QGroupBox(QStringLiteral("Navigator"), this);
    auto* stateLayout = new QGridLayout(state);
    const std::pair<const char*, QLabel*> left[] = {{"Domain", domain},
                                                    {"Still Mode", stillMode},
                                                    {"Title Number", titleNumber},
                                                    {"Chapter Number", chapterNumber},
                                                    {"Duration", duration},
                                                    {"ValidUOPs", validUops}};
    const std::pair<const char*, QLabel*> right[] = {
        {"Audio Stream", audioStream},     {"Audio Ch.", audioChannels},
        {"Audio Mode", audioMode},         {"Subtitles", subtitles},
        {"Video Mode", videoMode},         {"Source Res", sourceResolution},
        {"Current Res", currentResolution}};
    int row = 0;
    for (const auto& [name, value] : left) {
        stateLayout->addWidget(new QLabel(QString::fromLatin1(name), state), row, 0);
        stateLayout->addWidget(value, row++, 1);
    }
    // The right-hand pairs start again at the top, in columns 2 and 3 beside the left-hand ones.
    row = 0;
    for (const auto& [name, value] : right) {
        stateLayout->addWidget(new QLabel(QString::fromLatin1(name), state), row, 2);
        stateLayout->addWidget(value, row++, 3);
    }
    // The row counter is left over from the right-hand list: its seven entries used rows 0 to 6,
    // so this line lands on row 7, below both lists. The right-hand list must stay at least as
    // long as the left, or this row would overlap it.
    stateLayout->addWidget(
        new QLabel(QStringLiteral("Player Country / Player Level / Title Level"), state), row, 0, 1,
        2);
    stateLayout->addWidget(parental, row, 2, 1, 2);
    stateLayout->setColumnStretch(1, 1);
    stateLayout->setColumnStretch(3, 1);

    auto* registers = new QGroupBox(QStringLiteral("Registers"), this);
    generalParams = new CRefillingCombo(registers);
    systemParams = new CRefillingCombo(registers);
    // The callbacks capture the page. The combo boxes are its descendants and are destroyed with
    // it.
    generalParams->refill = [this] { RefillGeneral(); };
    systemParams->refill = [this] { RefillSystem(); };
    generalParamsNote = new QLabel(registers);
    generalParamsNote->setWordWrap(true);
    generalParamsNote->hide();
    auto* registerLayout = new QFormLayout(registers);
    registerLayout->addRow(QStringLiteral("General Params"), generalParams);
    registerLayout->addRow(QString(), generalParamsNote);
    registerLayout->addRow(QStringLiteral("System Params"), systemParams);

    auto* status = new QGroupBox(QStringLiteral("Status Messages"), this);
    statusMessages = new QListWidget(status);
    (new QVBoxLayout(status))->addWidget(statusMessages);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(state);
    layout->addWidget(registers);
    layout->addWidget(status, 1);
}

// Empties the lists only; the value labels keep their texts until the next Refresh().
void CBmdDvdDebug::OnInitDialog() {
    statusMessages->clear();
    generalParams->clear();
    systemParams->clear();
}

void CBmdDvdDebug::OnSetActive() {
    // Must be set before the call, because Refresh() returns at once on an inactive page.
    active_ = true;
    Refresh();
}

void CBmdDvdDebug::OnKillActive() {
    active_ = false;
}

void CBmdDvdDebug::AddStatusMessage(const QString& text) {
    statusMessages->addItem(text);
    statusMessages->scrollToBottom();
}

// Returns one text per register, or an empty list when there is no navigator or the query fails.
QStringList CBmdDvdDebug::SystemParameterTexts() const {
    IDvdInfo* info = source_ ? source_->Info() : nullptr;
    dvd::SystemRegisters values{};
    std::uint32_t known = 0;
    if (!info || !Ok(info->GetAllSPRMs(&values, &known)))
        return {};
    QStringList texts;
    // Bit i of the mask tells whether register i was read. With a mask of 0x5, registers 0 and 2
    // show values and the others "unknown". Unknown registers keep their row, so a list index is
    // also the register number. The mask has 32 bits, so the register count must not exceed 32.
    for (int i = 0; i < dvd::kSystemRegisterCount; ++i)
        texts << ((known >> i) & 1u ? QString::asprintf("System Parameter %d = 0x%X", i,
                                                        unsigned(values[std::size_t(i)]))
                                    : QString::asprintf("System Parameter %d = unknown", i));
    return texts;
}

// Writes *ok on both outcomes, so the pointer must not be null. On failure the list is empty, and
// the flag lets callers explain why.
QStringList CBmdDvdDebug::GeneralParameterTexts(bool* ok) const {
    IDvdInfo* info = source_ ? source_->Info() : nullptr;
    dvd::GeneralRegisters values{};
    *ok = info && Ok(info->GetAllGPRMs(&values));
    QStringList texts;
    if (*ok)
        for (int i = 0; i < dvd::kGeneralRegisterCount; ++i)
            texts << QString::asprintf("General Parameter %d = 0x%X", i,
                                       unsigned(values[std::size_t(i)]));
    return texts;
}

void CBmdDvdDebug::RefillSystem() {
    // Saved first because clear() drops the selection, and filling the emptied list would then
    // select its first row.
    const int selected = systemParams->currentIndex();
    systemParams->clear();
    systemParams->addItems(SystemParameterTexts());
    // Fails for -1, when nothing was selected, and when the new list is too short for the old
    // index, as after a failed query.
    if (selected >= 0 && selected < systemParams->count())
        systemParams->setCurrentIndex(selected);
}

void CBmdDvdDebug::RefillGeneral() {
    bool ok = false;
    const QStringList texts = GeneralParameterTexts(&ok);
    const int selected = generalParams->currentIndex();
    generalParams->clear();
    generalParams->addItems(texts);
    if (selected >= 0 && selected < generalParams->count())
        generalParams->setCurrentIndex(selected);
    // The note blames the navigator, so it appears only when there is one; without a disc source
    // the list is just empty.
    if (!ok && source_ && source_->Info()) {
        generalParamsNote->setText(
            QStringLiteral("General parameters are not available: the DVD navigator "
                           "(libdvdnav) gives no access to them."));
        generalParamsNote->show();
    }
}

// Renews the selected row in place and leaves the others with their older texts until the next
// refill, so the selection does not move. An empty list means the registers could not be read, and
// the old values are then removed.
void CBmdDvdDebug::UpdateSelected(QComboBox* combo, const QStringList& texts) {
    if (texts.isEmpty()) {
        combo->clear();
        return;
    }
    const int selected = combo->currentIndex();
    // A list that has not been filled yet has index -1 and stays empty here; only a refill adds
    // rows.
    if (selected >= 0 && selected < texts.size()) {
        combo->setItemText(selected, texts[selected]);
        combo->setCurrentIndex(selected);
    }
}

// Each query is checked separately, so one that fails puts a placeholder in its own fields and the
// rest are still updated.
void CBmdDvdDebug::Refresh() {
    IDvdInfo* info = source_ ? source_->Info() : nullptr;
    // The labels keep their last texts in this case. Past this point source_ cannot be null, since
    // info came from it.
    if (!info || !active_)
        return;
    const QString unknown = LoadString(kUnknown);

    dvd::PlaybackLocation location;
    std::uint32_t chapters = 0;
    if (Ok(info->GetCurrentLocation(&location)) &&
        Ok(info->GetNumberOfChapters(location.title, &chapters))) {
        titleNumber->setText(location.title == 0xFFFFFFFFu ? unknown
                                                           : QString::number(location.title));
        // A value with all bits set is shown as unknown; otherwise chapter 3 of 12 reads "3/12".
        chapterNumber->setText(location.chapter == 0xFFFFFFFFu
                                   ? unknown
                                   : QStringLiteral("%1/%2").arg(location.chapter).arg(chapters));
    } else {
        titleNumber->setText(QStringLiteral("???"));
        chapterNumber->setText(QStringLiteral("???"));
    }

    std::uint32_t uops = 0;
    // A failed query reads as 0xffffffff.
    validUops->setText(
        QString::asprintf("0x%x", Ok(info->GetCurrentUOPS(&uops)) ? uops : 0xFFFFFFFFu));

    std::uint32_t level = 0, country = 0;
    // These numbers are hexadecimal, so a level of 10 appears as "a". The country is printed
    // before the level, the reverse of the order in the query.
    QString parentalText = Ok(info->GetPlayerParentalLevel(&level, &country))
                               ? QString::asprintf("%x / %x", country, level)
                               : QStringLiteral("? / ?");
    std::uint32_t titleLevels = 0;
    parentalText += Ok(info->GetTitleParentalLevels(location.title, &titleLevels))
                        ? QString::asprintf(" / %x", titleLevels)
                        : QStringLiteral(" / ?");
    parental->setText(parentalText);

    std::uint32_t audioCount = 0, audioCurrent = 0;
    // The current stream is counted from 0 and shown from 1: index 0 with two streams reads "1 out
    // of 2".
    audioStream->setText(Ok(info->GetCurrentAudio(&audioCount, &audioCurrent))
                             ? QStringLiteral("%1 out of %2").arg(audioCurrent + 1).arg(audioCount)
                             : QStringLiteral("???"));
    std::uint32_t subCount = 0, subCurrent = 0;
    bool subDisabled = true;
    subtitles->setText(Ok(info->GetCurrentSubpicture(&subCount, &subCurrent, &subDisabled))
                           ? QStringLiteral("%1 of %2 (%3)")
                                 .arg(subCurrent)
                                 .arg(subCount)
                                 .arg(subDisabled ? QStringLiteral("Off") : QStringLiteral("On"))
                           : QStringLiteral("???"));

    const QSize size = source_->VideoSize();
    currentResolution->setText(QStringLiteral("%1x%2").arg(size.width()).arg(size.height()));
    stillMode->setText(source_->StillWithButtons() ? QStringLiteral("On") : QStringLiteral("Off"));
    domain->setText(DvdDomainText(source_->LastDomain()));
    const QString playing = DvdSecondsText(source_->PlayingSeconds());
    // An empty text stands for a time that is not known.
    duration->setText(playing.isEmpty() ? unknown : playing);

    dvd::VideoAttributes video{};
    if (Ok(info->GetCurrentVideoAttributes(&video))) {
        videoMode->setText(DvdVideoModeText(video, source_->FrameRateCode()));
        sourceResolution->setText(DvdSourceResolutionText(video));
    } else {
        videoMode->setText(unknown);
        sourceResolution->setText(unknown);
    }
    dvd::AudioAttributes audioAttributes{};
    if (Ok(info->GetCurrentAudioAttributes(&audioAttributes))) {
        audioMode->setText(DvdAudioCodingText(audioAttributes));
        audioChannels->setText(DvdAudioChannelsText(audioAttributes));
    } else {
        audioMode->setText(unknown);
        audioChannels->setText(unknown);
    }

    // While the drop-down list is open its rows are left alone, so they do not change during a
    // choice.
    if (!systemParams->view()->isVisible())
        UpdateSelected(systemParams, SystemParameterTexts());
    bool generalOk = false;
    // Read even when the list is open, because the result also decides whether the note below is
    // shown.
    const QStringList general = GeneralParameterTexts(&generalOk);
    if (!generalParams->view()->isVisible())
        UpdateSelected(generalParams, general);
    if (!generalOk) {
        generalParamsNote->setText(
            QStringLiteral("General parameters are not available: the DVD navigator "
                           "(libdvdnav) gives no access to them."));
        generalParamsNote->show();
    }
}
