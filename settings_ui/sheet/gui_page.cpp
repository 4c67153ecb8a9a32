/*
 * Lets the user pick the player's jackets, text font, border style and time display, and draws a
 * sample of the result. The constructor builds the controls, OnInitDialog loads the font and a
 * first preview, and OnSetActive fills the controls from the settings with loading_ set, so that
 * the handlers stay quiet. User changes go through Mark, which gathers bits in changed_; OnOK
 * writes the settings whose bit is set and sends events for some of them. The jacket folder is the
 * exception: OnBrowse stores it at once. The preview draws from the jacket held in previewInfo_,
 * which ShowPreview replaces.
 */
#include "settings_ui/sheet/gui_page.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QUrl>
#include <QVBoxLayout>

#include "app/settings/setting_names.h"
#include "app/settings/settings_store.h"
#include "jacket/controls/log_font.h"
#include "jacket/controls/skin_static.h"
#include "jacket/jacket_info.h"
#include "jacket/jacket_paths.h"
#include "res/string_table.h"

namespace {

constexpr int kBrowseTitle = 738;
// Both default names are list entries as well as strings: OnOK stores the text of the chosen row,
// so a built-in jacket is later recognised by comparing text. If the wording changes, a stored
// choice no longer matches and FillJacketLists falls back to its default row.
constexpr int kDefaultAdvanced = 739;
constexpr int kDefaultBasic = 740;
constexpr int kNoJacketViewer = 741;
constexpr int kPreviewRecord = kJacketFirstInfoId;
constexpr QSize kPreviewSize(220, 26);
const QString kSampleText = QStringLiteral("SAMPLE TEXT");

bool IsDefaultEntry(const QString& entry) {
    return entry == LoadString(kDefaultAdvanced) || entry == LoadString(kDefaultBasic);
}

// The first row whose text begins with `prefix`, or -1.
int FindPrefix(const QListWidget* list, const QString& prefix) {
    // The match is by prefix, so a stored name without its extension still finds its file: "Blue"
    // selects "Blue.bji", but also "Bluebell.bji" if that row comes first.
    for (int row = 0; row < list->count(); ++row)
        if (list->item(row)->text().startsWith(prefix))
            return row;
    return -1;
}

int FindExact(const QListWidget* list, const QString& text) {
    for (int row = 0; row < list->count(); ++row)
        if (list->item(row)->text() == text)
            return row;
    return -1;
}

}  // namespace

CBmdGuiPropPage::CBmdGuiPropPage(QWidget* parent)
    : CSheetPage(QStringLiteral("User Interface"), parent) {
    auto* jacketGroup = new QGroupBox(QStringLiteral("Jackets"), this);
    currentJackets = new QListWidget(jacketGroup);
    alternateJackets = new QListWidget(jacketGroup);
    browseFolder = new QPushButton(QStringLiteral("Browse for Folder"), jacketGroup);
    auto* jacketLayout = new QGridLayout(jacketGroup);
    jacketLayout->addWidget(new QLabel(QStringLiteral("Select the Current Jacket"), jacketGroup), 0,
                            0);
    jacketLayout->addWidget(new QLabel(QStringLiteral("Select the Alternate Jacket"), jacketGroup),
                            0, 1);
    jacketLayout->addWidget(currentJackets, 1, 0);
    jacketLayout->addWidget(alternateJackets, 1, 1);
    jacketLayout->addWidget(browseFolder, 2, 1, Qt::AlignRight);
    // An emptied list has row -1, for which item() returns null, so the row is tested before its
    // text is used.
    connect(currentJackets, &QListWidget::currentRowChanged, this, [this](int row) {
        if (loading_ || row < 0)
            return;
        ShowPreview(currentJackets->item(row)->text());
        Mark(kCurrent);
    });
    connect(alternateJackets, &QListWidget::currentRowChanged, this, [this] { Mark(kAlternate); });
    for (QListWidget* list : {currentJackets, alternateJackets})
        connect(list, &QListWidget::itemDoubleClicked, this,
                [this](QListWidgetItem* item) { OnOpenEntry(item->text()); });
    connect(browseFolder, &QPushButton::clicked, this, [this] { OnBrowse(); });

    auto* fontGroup = new QGroupBox(QStringLiteral("Text Font"), this);
    useAlternateFont = new QCheckBox(QStringLiteral("Use Alternate Font"), fontGroup);
    chooseFont = new QPushButton(QStringLiteral("Choose a Font"), fontGroup);
    preview = new CSkinStatic;
    auto* previewFrame = new QWidget(fontGroup);
    previewFrame->setFixedSize(kPreviewSize);
    preview->setParent(previewFrame);
    auto* fontLayout = new QGridLayout(fontGroup);
    fontLayout->addWidget(useAlternateFont, 0, 0);
    fontLayout->addWidget(chooseFont, 0, 1);
    fontLayout->addWidget(previewFrame, 1, 0, 1, 2, Qt::AlignCenter);
    connect(useAlternateFont, &QCheckBox::toggled, this, [this](bool on) {
        chooseFont->setEnabled(on);
        if (loading_)
            return;
        Mark(kUseFont);
        UpdatePreviewFont();
    });
    connect(chooseFont, &QPushButton::clicked, this, [this] { OnChooseFont(); });

    systemBorders = new QCheckBox(QStringLiteral("Use System Defined Border Sizes"), this);
    connect(systemBorders, &QCheckBox::toggled, this, [this] { Mark(kBorders); });

    auto* timeGroup = new QGroupBox(QStringLiteral("Time Display"), this);
    timeOfDay = new QRadioButton(QStringLiteral("Time of Day"), timeGroup);
    elapsedTime = new QRadioButton(QStringLiteral("Elapsed Time"), timeGroup);
    remainingTime = new QRadioButton(QStringLiteral("Remaining Time"), timeGroup);
    auto* timeLayout = new QVBoxLayout(timeGroup);
    for (QRadioButton* radio : {timeOfDay, elapsedTime, remainingTime}) {
        timeLayout->addWidget(radio);
        // A switch makes two buttons report, the one going off and the one going on; only the
        // latter counts.
        connect(radio, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                Mark(kTimeMode);
        });
    }

    auto* grid = new QGridLayout(this);
    grid->addWidget(jacketGroup, 0, 0, 1, 2);
    grid->addWidget(fontGroup, 1, 0);
    grid->addWidget(timeGroup, 1, 1, 2, 1);
    grid->addWidget(systemBorders, 2, 0);

    // These two functions are defaults that SetFolderBrowser and SetFontChooser can replace. An
    // empty string from this one means that the choice was cancelled.
    browser_ = [](QWidget* owner, const QString& title, const QString& start) {
        return QFileDialog::getExistingDirectory(owner, title, start);
    };
    chooser_ = [](QWidget* owner, QFont* font) {
        bool ok = false;
        const QFont chosen = QFontDialog::getFont(&ok, *font, owner);
        if (ok)
            *font = chosen;
        return ok;
    };
}

// Defined here, where CJacketInfo is a complete type: the header only declares it, and the
// unique_ptr member cannot delete an incomplete type.
CBmdGuiPropPage::~CBmdGuiPropPage() = default;

// While the page is being filled, setChecked and setCurrentRow fire the same signals as the user
// does; dropping them here keeps a freshly filled page unmodified.
void CBmdGuiPropPage::Mark(unsigned flag) {
    if (loading_)
        return;
    changed_ |= flag;
    SetModified();
}

QString CBmdGuiPropPage::JacketDir() const {
    return ReadSettingString(settings::kJacketDir.name,
                             QString::fromLatin1(settings::kJacketNameOnPage));
}

void CBmdGuiPropPage::OnInitDialog() {
    changed_ = 0;
    // A stored font record of another size is ignored: the page starts from the
    // toolkit's font, and the stored value stays as it is unless a font is chosen.
    font_ = ReadFontSetting(settings::kSystemFont.name).value_or(font());
    ShowPreview(ReadSettingString(settings::kCurrentJacket.name,
                                  QString::fromLatin1(settings::kJacketNameOnPage)));
}

// Loads the jacket for `entry` and lets the sample control draw with it. The advanced built-in is
// the starting choice; the basic name swaps the resource, and another file name gives a path in
// the jacket folder, while the resource still names the advanced one. An empty entry, "." and the
// advanced name leave the path empty.
void CBmdGuiPropPage::ShowPreview(const QString& entry) {
    QString path;
    QString resource = QString::fromLatin1(kAdvancedJacketResource);
    if (entry == LoadString(kDefaultBasic))
        resource = QString::fromLatin1(kBasicJacketResource);
    else if (!IsDefaultEntry(entry) && !entry.isEmpty() && entry != QLatin1String("."))
        path = JacketFilePath(JacketDir() + QLatin1Char('/') + entry);
    auto jacket = std::make_unique<CJacketInfo>();
    // A jacket that does not load shows the built-in one; the player reports it when
    // the jacket is really used.
    jacket->SetMessageSink([](const QString&) {});
    JacketControlInfo hidden;
    hidden.flags = _NEVER_SHOW_CONTROL;
    const QString loaded = jacket->LoadJacket(&hidden, path, resource);
    JacketControlInfo record;
    record.cx = kPreviewSize.width();
    record.cy = kPreviewSize.height();
    record.flags = _CENTER_HORIZONTALLY | _CENTER_VERTICALLY;
    // Set after the load, so nothing read from the jacket can replace this record. Its size is
    // that of the fixed frame around the sample, 220 by 26.
    jacket->SetControl(kPreviewRecord, record);
    preview->ApplyJacketControlPreview(jacket.get(), kPreviewRecord);
    // The previous jacket is freed only now, after the preview has been given the new one.
    // UpdatePreviewFont comes later still, because it takes the bitmap and the glyphs from
    // previewInfo_.
    previewInfo_ = std::move(jacket);
    previewJacket_ = loaded;
    UpdatePreviewFont();
    preview->SetText(kSampleText);
}

// Chooses between two sources for the sample's characters: font_ when the box is checked, the
// jacket's own bitmap font otherwise. Each branch also clears the other slot, so a switch leaves
// no source behind from the earlier state.
void CBmdGuiPropPage::UpdatePreviewFont() {
    if (!previewInfo_)
        return;
    if (useAlternateFont->isChecked()) {
        preview->SetTextFont(nullptr, nullptr, nullptr, kTextFontOwnBitmap);
        preview->SetTextFont(nullptr, nullptr, &font_, kTextFontOwnFont);
    } else {
        const GlyphTable& glyphs = previewInfo_->GetBitmapFont().glyphs;
        preview->SetTextFont(&previewInfo_->GetTextCharactersBitmap(), &glyphs, nullptr,
                             kTextFontOwnBitmap);
        preview->SetTextFont(nullptr, nullptr, nullptr, kTextFontOwnFont);
    }
    preview->Relayout();
    preview->update();
}

// Callers set loading_ first, as clearing, filling and selecting would otherwise count as user
// changes. Both lists get the same rows, the two built-in jackets before the files, and then their
// stored selection.
void CBmdGuiPropPage::FillJacketLists() {
    currentJackets->clear();
    alternateJackets->clear();
    QStringList entries{LoadString(kDefaultBasic), LoadString(kDefaultAdvanced)};
    const QDir folder(JacketFilePath(JacketDir()));
    entries +=
        folder.entryList({QStringLiteral("*.bji")}, QDir::Files | QDir::Readable, QDir::Unsorted);
    currentJackets->addItems(entries);
    alternateJackets->addItems(entries);
    const QString current = ReadSettingString(settings::kCurrentJacket.name,
                                              QString::fromLatin1(settings::kJacketNameOnPage));
    const QString alternate = ReadSettingString(settings::kAlternateJacket.name,
                                                QString::fromLatin1(settings::kJacketNameOnPage));
    // A name with no matching row, such as a file missing from a newly chosen folder, falls back
    // to the advanced built-in; the alternate list below falls back to the basic one. The fallback
    // is only shown, not stored, as loading_ keeps it unmarked.
    int row = FindPrefix(currentJackets, current);
    currentJackets->setCurrentRow(
        row >= 0 ? row : FindExact(currentJackets, LoadString(kDefaultAdvanced)));
    row = FindPrefix(alternateJackets, alternate);
    alternateJackets->setCurrentRow(
        row >= 0 ? row : FindExact(alternateJackets, LoadString(kDefaultBasic)));
}

void CBmdGuiPropPage::OnSetActive() {
    loading_ = true;
    FillJacketLists();
    switch (ReadSettingInt(settings::kTimeMode.name, 21)) {
        case 20:
            timeOfDay->setChecked(true);
            break;
        case 21:
            elapsedTime->setChecked(true);
            break;
        case 22:
            remainingTime->setChecked(true);
            break;
        default:
            for (QRadioButton* radio : {timeOfDay, elapsedTime, remainingTime}) {
                // An auto-exclusive button that is checked refuses setChecked(false), so
                // exclusivity is lifted for a moment. A stored value other than 20, 21 or 22 then
                // shows no choice at all.
                radio->setAutoExclusive(false);
                radio->setChecked(false);
                radio->setAutoExclusive(true);
            }
            break;
    }
    useAlternateFont->setChecked(ReadSettingInt(settings::kUseSystemFont.name, 0) != 0);
    systemBorders->setChecked(ReadSettingInt(settings::kUseSystemMetrics.name, 0) != 0);
    // The toggled signal fires only on a real change. With the box off and a stored 0 it stays
    // silent, and the button would stay enabled without this line.
    chooseFont->setEnabled(useAlternateFont->isChecked());
    loading_ = false;
    // The row handler ignored the selection made during loading, so the preview is brought up to
    // date here.
    if (QListWidgetItem* item = currentJackets->currentItem())
        ShowPreview(item->text());
}

void CBmdGuiPropPage::OnChooseFont() {
    QFont chosen = font_;
    if (!chooser_ || !chooser_(this, &chosen))
        return;
    font_ = chosen;
    UpdatePreviewFont();
    Mark(kFont);
}

void CBmdGuiPropPage::OnBrowse() {
    if (!browser_)
        return;
    const QString folder = browser_(this, LoadString(kBrowseTitle), JacketFilePath(JacketDir()));
    if (folder.isEmpty())
        return;
    // Stored before the refill and not on OK, because FillJacketLists reads the folder back
    // through JacketDir. The refill runs under loading_, so the new selection neither sets a bit
    // nor redraws the preview.
    WriteSettingString(settings::kJacketDir.name, folder);
    loading_ = true;
    FillJacketLists();
    loading_ = false;
}

void CBmdGuiPropPage::OnOpenEntry(const QString& entry) {
    if (IsDefaultEntry(entry))
        return;
    const QString path = JacketFilePath(JacketDir() + QLatin1Char('/') + entry);
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        QMessageBox::warning(this, QStringLiteral("BrenloDVD Player"), LoadString(kNoJacketViewer));
}

void CBmdGuiPropPage::OnOK() {
    const unsigned changed = changed_;
    if (changed & kBorders) {
        WriteSettingInt(settings::kUseSystemMetrics.name, systemBorders->isChecked());
        // When the jacket changed too, the same event is sent further down, after both values are
        // stored, so one OK does not send it twice.
        if (!(changed & kCurrent))
            notify_.Send(EV_JACKET_CHANGED);
    }
    if (changed & kTimeMode) {
        const int mode = timeOfDay->isChecked() ? 20 : elapsedTime->isChecked() ? 21 : 22;
        WriteSettingInt(settings::kTimeMode.name, mode);
        notify_.Send(EV_TIME_MODE_CHANGED, mode);
    }
    if ((changed & kCurrent) && currentJackets->currentItem()) {
        WriteSettingString(settings::kCurrentJacket.name, currentJackets->currentItem()->text());
        notify_.Send(EV_JACKET_CHANGED);
    }
    if ((changed & kAlternate) && alternateJackets->currentItem())
        WriteSettingString(settings::kAlternateJacket.name,
                           alternateJackets->currentItem()->text());
    // Has to precede the next step, which reads the stored font back when the alternate font is
    // turned on.
    if (changed & kFont)
        WriteFontSetting(settings::kSystemFont.name, font_);
    if (changed & kUseFont) {
        const bool on = useAlternateFont->isChecked();
        WriteSettingInt(settings::kUseSystemFont.name, on);
        if (on) {
            const QFont stored = ReadFontSetting(settings::kSystemFont.name).value_or(font_);
            preview->SetTextFont(nullptr, nullptr, &stored, kTextFontProcessFont);
        } else {
            preview->SetTextFont(nullptr, nullptr, nullptr, kTextFontProcessFont);
        }
        UpdatePreviewFont();
        notify_.Send(EV_FONT_CHANGED);
    }
    changed_ = 0;
}
