/*
 * Builds the general playback page, fills its controls from the stored settings and writes back
 * what the user changed. Control handlers pass a bit to Mark, which collects it in changed_; OnOK
 * stores the settings whose bits are set and sends requests for those that affect the running
 * video. While OnInitDialog or OnSetActive fills the controls, loading_ keeps Mark from taking the
 * programmatic changes for the user's. The filter list stands apart from this: it shows what
 * filters_ reports, and a filter's properties are edited in a dialog of their own that bypasses
 * changed_.
 */
#include "settings_ui/sheet/general_page.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

#include "app/settings/setting_names.h"
#include "app/settings/settings_store.h"
#include "playback/element_props/graph_filters.h"
#include "res/player_string_ids.h"
#include "res/string_table.h"
#include "settings_ui/sheet/element_property_dialog.h"

namespace {

// Ids for LoadString: the placeholder row of an empty filter list, and the message shown when the
// screen saver override is switched off.
constexpr int kNoneEntry = 683;
constexpr int kScreenSaverRestored = 687;
// The scan rate is kept in tenths, so the slider runs from 0.5x to 8.0x.
constexpr int kScanRateMin = 5;
constexpr int kScanRateMax = 80;

// The caller supplies the default; the setting's own defaultInt counts only where it is passed in,
// as for deinterlacing.
int ReadFlag(const settings::SettingInfo& info, int defaultValue) {
    return ReadSettingInt(info.name, defaultValue);
}

// COLORREF (0x00BBGGRR) and back.
QColor ColourFromRef(int32_t ref) {
    // Going through an unsigned value keeps the sign bit out of the shifts.
    const auto value = static_cast<uint32_t>(ref);
    // Red sits in the lowest byte: 0x000080FF gives red 255, green 128, blue 0. The top byte is
    // ignored.
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}
// The inverse of ColourFromRef: red 255, green 128, blue 0 gives 0x000080FF. Alpha is dropped.
int32_t RefFromColour(const QColor& colour) {
    return int32_t(uint32_t(colour.red()) | (uint32_t(colour.green()) << 8) |
                   (uint32_t(colour.blue()) << 16));
}

}  // namespace

// Creates the controls and connects them, but reads no settings; the values come in OnInitDialog
// and OnSetActive. Each group's widgets are children of its box, which also makes the radio
// buttons of one box exclude each other.
CDisplayProp::CDisplayProp(QWidget* parent)
    : CSheetPage(QStringLiteral("General Playback Settings"), parent) {
    auto* sizeGroup = new QGroupBox(QStringLiteral("Default Video Size"), this);
    sizePrevious = new QRadioButton(QStringLiteral("Previous"), sizeGroup);
    sizeNormal = new QRadioButton(QStringLiteral("Normal (100%)"), sizeGroup);
    sizeFullScreen = new QRadioButton(QStringLiteral("Full Screen"), sizeGroup);
    auto* sizeLayout = new QVBoxLayout(sizeGroup);
    for (QRadioButton* radio : {sizePrevious, sizeNormal, sizeFullScreen}) {
        sizeLayout->addWidget(radio);
        // Choosing another size fires toggled twice, once for the button going off and once for
        // the one going on; only the latter is marked.
        connect(radio, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                Mark(kVideoSize);
        });
    }

    auto* scanGroup = new QGroupBox(QStringLiteral("Scan Rate"), this);
    scanRate = new QSlider(Qt::Horizontal, scanGroup);
    scanRate->setRange(kScanRateMin, kScanRateMax);
    scanRate->setPageStep(5);
    scanRateCaption = new QLabel(scanGroup);
    auto* scanLayout = new QHBoxLayout(scanGroup);
    scanLayout->addWidget(scanRate, 1);
    scanLayout->addWidget(scanRateCaption);
    // Connected after setRange, because raising the minimum to 5 moves the slider from its initial
    // 0 and would already run this handler. The caption label must exist by now too.
    connect(scanRate, &QSlider::valueChanged, this, [this] {
        UpdateScanCaption();
        Mark(kScanRate);
    });

    auto* filterGroup = new QGroupBox(QStringLiteral("Filters"), this);
    filterList = new QListWidget(filterGroup);
    filterProperties = new QPushButton(QStringLiteral("Properties"), filterGroup);
    auto* filterLayout = new QVBoxLayout(filterGroup);
    filterLayout->addWidget(filterList);
    filterLayout->addWidget(filterProperties, 0, Qt::AlignRight);
    connect(filterList, &QListWidget::currentRowChanged, this, [this] { OnFilterSelected(); });
    connect(filterProperties, &QPushButton::clicked, this, [this] { OpenFilterProperties(); });

    auto* options = new QGroupBox(QStringLiteral("Options"), this);
    alwaysOnTop = new QCheckBox(QStringLiteral("Always On Top"), options);
    maintainAspect = new QCheckBox(QStringLiteral("Maintain Aspect Ratio"), options);
    autoPlayDvd = new QCheckBox(QStringLiteral("AutoPlay DVD"), options);
    recentFileList = new QCheckBox(QStringLiteral("Display Recent File List"), options);
    autoPlayOnOpen = new QCheckBox(QStringLiteral("AutoPlay On File Open"), options);
    autoRepeat = new QCheckBox(QStringLiteral("Auto Repeat"), options);
    fileTypesWarning =
        new QCheckBox(QStringLiteral("Check Registered Files Type at Start Up"), options);
    deinterlace = new QCheckBox(LoadString(IDS_DEINTERLACE), options);
    auto* optionLayout = new QGridLayout(options);
    optionLayout->addWidget(alwaysOnTop, 0, 0);
    optionLayout->addWidget(maintainAspect, 1, 0);
    optionLayout->addWidget(autoPlayDvd, 2, 0);
    optionLayout->addWidget(recentFileList, 0, 1);
    optionLayout->addWidget(autoPlayOnOpen, 1, 1);
    optionLayout->addWidget(autoRepeat, 2, 1);
    optionLayout->addWidget(fileTypesWarning, 3, 0, 1, 2);
    optionLayout->addWidget(deinterlace, 4, 0, 1, 2);
    // Pairs each box with the bit that OnOK tests for it. A new option needs its box here, a read
    // in OnSetActive and a write in OnOK.
    const std::pair<QCheckBox*, Changed> boxes[] = {
        {alwaysOnTop, kAlwaysOnTop},           {maintainAspect, kMaintainAspect},
        {autoPlayDvd, kAutoPlayDvd},           {recentFileList, kRecentFileList},
        {autoPlayOnOpen, kAutoPlayOnOpen},     {autoRepeat, kAutoRepeat},
        {fileTypesWarning, kFileTypesWarning}, {deinterlace, kDeinterlace}};
    // The flag is copied into the handler, which runs long after the loop variable is gone.
    for (const auto& [box, flag] : boxes)
        connect(box, &QCheckBox::toggled, this, [this, flag = flag] { Mark(flag); });

    auto* saverGroup = new QGroupBox(QStringLiteral("Screen Saver"), this);
    overrideScreenSaver =
        new QCheckBox(QStringLiteral("Override System Screen Saver Timeout"), saverGroup);
    disableScreenSaver = new QCheckBox(QStringLiteral("Disable Screen Saver"), saverGroup);
    screenSaverTimeOut = new QSpinBox(saverGroup);
    // The box accepts 0, but loading and storing both clamp to 1 to 60, so a typed 0 is stored as
    // 1 minute.
    screenSaverTimeOut->setRange(0, 60);
    auto* note = new QLabel(
        QStringLiteral("Note: The settings you choose will only be used while the BrenloDVD "
                       "Player is running. Your original settings will be restored upon "
                       "exiting."),
        saverGroup);
    note->setWordWrap(true);
    auto* saverLayout = new QGridLayout(saverGroup);
    saverLayout->addWidget(overrideScreenSaver, 0, 0, 1, 3);
    saverLayout->addWidget(disableScreenSaver, 1, 0, 1, 3);
    saverLayout->addWidget(new QLabel(QStringLiteral("Screen Saver Timeout"), saverGroup), 2, 0);
    saverLayout->addWidget(screenSaverTimeOut, 2, 1);
    saverLayout->addWidget(new QLabel(QStringLiteral("(minutes)"), saverGroup), 2, 2);
    saverLayout->addWidget(note, 3, 0, 1, 3);
    // The enabling is refreshed even while the page loads; only the marking is held back by
    // loading_.
    connect(overrideScreenSaver, &QCheckBox::toggled, this, [this] {
        UpdateScreenSaverEnabling();
        Mark(kOverrideScreenSaver);
    });
    connect(disableScreenSaver, &QCheckBox::toggled, this, [this] {
        UpdateScreenSaverEnabling();
        Mark(kDisableScreenSaver);
    });
    connect(screenSaverTimeOut, &QSpinBox::valueChanged, this, [this] { Mark(kTimeOut); });

    // The closed-caption controls exist but are never shown.
    auto* ccGroup = new QWidget(this);
    ccEnable = new QCheckBox(QStringLiteral("Enable Closed Captioning"), ccGroup);
    ccTransparent = new QRadioButton(QStringLiteral("Transparent Background"), ccGroup);
    ccOpaque = new QRadioButton(QStringLiteral("Opaque Background"), ccGroup);
    ccColour = new QPushButton(QStringLiteral("Select Background Color"), ccGroup);
    ccSwatch = new QLabel(ccGroup);
    ccSwatch->setFixedSize(24, 16);
    // Hiding the parent hides the controls in it, and the group is left out of the grid below. The
    // controls still carry the caption settings between the store and OnOK.
    ccGroup->hide();
    connect(ccEnable, &QCheckBox::toggled, this, [this] {
        UpdateCcEnabling();
        Mark(kCcEnable);
    });
    // A switch between the two buttons runs this handler for both; they share one bit, so the
    // second run adds nothing.
    for (QRadioButton* radio : {ccTransparent, ccOpaque})
        connect(radio, &QRadioButton::toggled, this, [this] {
            UpdateCcEnabling();
            Mark(kCcTransparent);
        });
    connect(ccColour, &QPushButton::clicked, this, [this] { ChooseCcColour(); });

    auto* grid = new QGridLayout(this);
    grid->addWidget(sizeGroup, 0, 0);
    grid->addWidget(scanGroup, 1, 0);
    grid->addWidget(filterGroup, 0, 1, 2, 1);
    grid->addWidget(options, 2, 0, 1, 2);
    grid->addWidget(saverGroup, 3, 0, 1, 2);
}

// Records a change by the user. Bits are only added here and stay set until OnInitDialog or OnOK
// clears them, so turning a box on and off again still counts as a change.
void CDisplayProp::Mark(unsigned flag) {
    if (loading_)
        return;
    changed_ |= flag;
    SetModified();
}

// Shows the slider's tenths as a factor: 30 becomes "3.0x", 5 becomes "0.5x".
void CDisplayProp::UpdateScanCaption() {
    scanRateCaption->setText(QString::asprintf("%.1fx", scanRate->value() / 10.0));
}

// Loads the caption settings, which OnSetActive does not read, and the scan rate. It ends with no
// change pending.
void CDisplayProp::OnInitDialog() {
    loading_ = true;
    ccEnable->setChecked(ReadFlag(settings::kCCEnable, 0) != 0);
    ccColour_ = ColourFromRef(ReadSettingInt(settings::kCCBackgroundColor.name, 0));
    const bool transparent = ReadFlag(settings::kUseTransparentCCBackground, 1) != 0;
    ccTransparent->setChecked(transparent);
    ccOpaque->setChecked(!transparent);
    // The toggles above may have painted the swatch before ccColour_ was read, or not fired at
    // all, so enabling and swatch are brought up to date once more.
    UpdateCcEnabling();
    scanRate->setValue(ReadSettingInt(settings::kScanRate.name, 30));
    // setValue signals only a real change: a stored rate of 5 equals the slider's starting
    // position, and without this call the caption would stay empty.
    UpdateScanCaption();
    changed_ = 0;
    loading_ = false;
}

// Loads the filter list and the settings outside the caption group from the store, with marking
// held back until the last control is set.
void CDisplayProp::OnSetActive() {
    loading_ = true;
    // Nothing is selected in a freshly filled list, so the button waits for OnFilterSelected to
    // enable it.
    filterProperties->setEnabled(false);
    FillFilterList();
    scanRate->setValue(ReadSettingInt(settings::kScanRate.name, 30));
    UpdateScanCaption();

    alwaysOnTop->setChecked(ReadFlag(settings::kVideoAlwaysOnTop, 0) != 0);
    autoPlayOnOpen->setChecked(ReadFlag(settings::kAutoPlayOnOpen, 0) != 0);
    autoPlayDvd->setChecked(ReadFlag(settings::kAutoPlayDvd, 0) != 0);
    maintainAspect->setChecked(
        ReadFlag(settings::kMaintainAspectRatio, settings::kMaintainAspectRatioOnPage) != 0);
    recentFileList->setChecked(ReadFlag(settings::kDisplayRecentFileList, 1) != 0);
    autoRepeat->setChecked(ReadFlag(settings::kAutoRepeat, 0) != 0);
    fileTypesWarning->setChecked(ReadFlag(settings::kDisplayFileTypesWarning, 1) != 0);
    deinterlace->setChecked(ReadFlag(settings::kDeinterlace, settings::kDeinterlace.defaultInt) !=
                            0);
    // The stored numbers are 0 for Previous, 1 for Normal and 2 for Full Screen, the same as OnOK
    // writes. A value outside these, such as 7, selects Normal.
    switch (ReadSettingInt(settings::kDefaultVideoSize.name, 1)) {
        case 0:
            sizePrevious->setChecked(true);
            break;
        case 2:
            sizeFullScreen->setChecked(true);
            break;
        default:
            sizeNormal->setChecked(true);
            break;
    }
    disableScreenSaver->setChecked(ReadFlag(settings::kDisableScreenSaver, 0) != 0);
    // A stored value out of range is pulled in: 0 shows as 1, 90 as 60.
    screenSaverTimeOut->setValue(
        std::clamp(ReadSettingInt(settings::kScreenSaverTimeOut.name, 60), 1, 60));
    overrideScreenSaver->setChecked(ReadFlag(settings::kOverideSystemScreenSaver, 0) != 0);
    // Needed when no box changed state above: if both are unticked before and after, no handler
    // runs and the dependent controls would stay enabled.
    UpdateScreenSaverEnabling();
    loading_ = false;
}

// Lists the running graph's filters, or a single placeholder row when filters_ is null or names
// none. The list is disabled in that case, which is how OnFilterSelected tells the placeholder
// from a real filter.
void CDisplayProp::FillFilterList() {
    filterList->clear();
    const QStringList names = filters_ ? filters_->FilterNames() : QStringList();
    if (names.isEmpty()) {
        filterList->addItem(LoadString(kNoneEntry));
        filterList->setEnabled(false);
        filterProperties->setEnabled(false);
        return;
    }
    filterList->setEnabled(true);
    filterList->addItems(names);
}

// Enables the Properties button only for a filter with at least one property that can be written.
// It also runs with no current item, for instance when the list is cleared.
void CDisplayProp::OnFilterSelected() {
    QListWidgetItem* item = filterList->currentItem();
    if (!filters_ || !item || !filterList->isEnabled()) {
        filterProperties->setEnabled(false);
        return;
    }
    filterProperties->setEnabled(HasWritableProperty(filters_->Properties(item->text())));
}

// The dialog is modal and finds the filter by its name, the text of the row. Its OK applies the
// values to the running element directly, so nothing is marked on this page.
void CDisplayProp::OpenFilterProperties() {
    QListWidgetItem* item = filterList->currentItem();
    if (!filters_ || !item)
        return;
    CElementPropertyDialog dialog(filters_, item->text(), this);
    dialog.exec();
}

// The timeout matters only when the override is on and the saver is not disabled altogether; the
// disable box needs just the override.
void CDisplayProp::UpdateScreenSaverEnabling() {
    const bool override = overrideScreenSaver->isChecked();
    disableScreenSaver->setEnabled(override);
    screenSaverTimeOut->setEnabled(override && !disableScreenSaver->isChecked());
}

// The colour can be chosen only with captions on and an opaque background. The button's state is
// set before the swatch is painted, since the swatch shows ccColour_ when the button is enabled
// and the palette's disabled text colour otherwise.
void CDisplayProp::UpdateCcEnabling() {
    const bool enabled = ccEnable->isChecked();
    ccTransparent->setEnabled(enabled);
    ccOpaque->setEnabled(enabled);
    ccColour->setEnabled(enabled && ccOpaque->isChecked());
    QPixmap swatch(ccSwatch->size());
    swatch.fill(ccColour->isEnabled() ? ccColour_
                                      : palette().color(QPalette::Disabled, QPalette::Text));
    ccSwatch->setPixmap(swatch);
}

void CDisplayProp::ChooseCcColour() {
    const QColor chosen = QColorDialog::getColor(ccColour_, this);
    // A cancelled colour dialog returns an invalid colour; that and an unchanged choice leave the
    // page unmarked.
    if (chosen.isValid() && chosen != ccColour_) {
        ccColour_ = chosen;
        UpdateCcEnabling();
        Mark(kCcColour);
    }
}

// Stores the marked settings, writing each before its request goes out. The screen saver callback,
// if one is set, runs after all the saver's values are written, so it can read them from the
// store.
void CDisplayProp::OnOK() {
    // The work goes by this copy, since setting the timeout box below can mark changed_ again.
    const unsigned changed = changed_;
    if (changed & kRecentFileList) {
        const bool on = recentFileList->isChecked();
        WriteSettingInt(settings::kDisplayRecentFileList.name, on);
        // Switching the list off also blanks the four remembered files; switching it on leaves
        // them alone.
        if (!on)
            for (const auto* info : {&settings::kRecentFile1, &settings::kRecentFile2,
                                     &settings::kRecentFile3, &settings::kRecentFile4})
                WriteSettingString(info->name, QString());
    }
    if (changed & kMaintainAspect) {
        WriteSettingInt(settings::kMaintainAspectRatio.name, maintainAspect->isChecked());
        // This request carries the new state itself, as do those for always on top and
        // deinterlacing.
        requests_.Send(VIDEO_REQ_ASPECT_MODE, maintainAspect->isChecked());
    }
    if (changed & kAutoRepeat)
        WriteSettingInt(settings::kAutoRepeat.name, autoRepeat->isChecked());
    if (changed & kAutoPlayOnOpen)
        WriteSettingInt(settings::kAutoPlayOnOpen.name, autoPlayOnOpen->isChecked());
    if (changed & kAutoPlayDvd)
        WriteSettingInt(settings::kAutoPlayDvd.name, autoPlayDvd->isChecked());
    if (changed & kAlwaysOnTop) {
        WriteSettingInt(settings::kVideoAlwaysOnTop.name, alwaysOnTop->isChecked());
        requests_.Send(VIDEO_REQ_ALWAYS_ON_TOP, alwaysOnTop->isChecked());
    }
    if (changed & kFileTypesWarning)
        WriteSettingInt(settings::kDisplayFileTypesWarning.name, fileTypesWarning->isChecked());
    if (changed & kDeinterlace) {
        // The picture playing now follows at once.
        WriteSettingInt(settings::kDeinterlace.name, deinterlace->isChecked());
        requests_.Send(VIDEO_REQ_DEINTERLACE, deinterlace->isChecked());
    }
    if (changed & kVideoSize)
        WriteSettingInt(settings::kDefaultVideoSize.name, sizePrevious->isChecked()     ? 0
                                                          : sizeFullScreen->isChecked() ? 2
                                                                                        : 1);
    // The disable flag and the timeout are stored only with the override ticked; without it their
    // stored values stay as they were.
    if (overrideScreenSaver->isChecked()) {
        if (changed & kDisableScreenSaver)
            WriteSettingInt(settings::kDisableScreenSaver.name, disableScreenSaver->isChecked());
        if (changed & kTimeOut) {
            const int minutes = std::clamp(screenSaverTimeOut->value(), 1, 60);
            // Puts the clamped value back in the box, so the user sees what is stored.
            screenSaverTimeOut->setValue(minutes);
            WriteSettingInt(settings::kScreenSaverTimeOut.name, minutes);
        }
    }
    if (changed & kOverrideScreenSaver) {
        WriteSettingInt(settings::kOverideSystemScreenSaver.name, overrideScreenSaver->isChecked());
        if (!overrideScreenSaver->isChecked())
            QMessageBox::information(this, QStringLiteral("BrenloDVD Player"),
                                     LoadString(kScreenSaverRestored));
    }
    // The system follows the override's values at once; switched off, the user's own
    // settings come back when the player exits.
    if (overrideScreenSaver->isChecked() &&
        (changed & (kDisableScreenSaver | kTimeOut | kOverrideScreenSaver)) && screenSaverApply_)
        screenSaverApply_();
    if (changed & kScanRate) {
        WriteSettingInt(settings::kScanRate.name, scanRate->value());
        // The request carries no value, so the new rate has to be in the store before it is sent.
        requests_.Send(VIDEO_REQ_SCAN_RATE_CHANGED);
    }
    if (changed & kCcEnable)
        WriteSettingInt(settings::kCCEnable.name, ccEnable->isChecked());
    if (changed & kCcTransparent)
        WriteSettingInt(settings::kUseTransparentCCBackground.name, ccTransparent->isChecked());
    if (changed & kCcColour)
        WriteSettingInt(settings::kCCBackgroundColor.name, RefFromColour(ccColour_));
    // Sent on each call, whether or not a caption setting changed, and after the three caption
    // writes.
    requests_.Send(VIDEO_REQ_CLOSED_CAPTIONS);
    // Cleared last, which also drops a mark made by the timeout correction above.
    changed_ = 0;
}
