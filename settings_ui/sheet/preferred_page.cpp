/*
 * Edits the stored preferences for discs: closed captions, subtitle display, window growth, three
 * languages and the parental level. Refresh fills the controls under loading_ when the page
 * becomes active; after that, Mark collects the user's changes as bits, and OnOK writes the
 * settings whose bit is set. One list serves all three languages, with chosen_ remembering the row
 * for each. The level list is usable only while no password is set or the typed one fits, which
 * ApplyPasswordRule decides again after each edit of the password field.
 */
#include "settings_ui/sheet/preferred_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/settings/setting_names.h"
#include "app/settings/settings_store.h"
#include "res/string_table.h"
#include "settings_ui/sheet/change_password_dialog.h"
#include "settings_ui/sheet/dvd_language_names.h"
#include "settings_ui/sheet/parental_password.h"

namespace {

constexpr int kWrongPassword = 679;
constexpr int kWarningCaption = 712;
constexpr int kFirstLevelName = 692;
constexpr int kFirstLevelIcon = 380;
constexpr int kLevelCount = 6;
// The stored level for each row of the level list; levels 2 and 5 have no row of their own.
// Values, icons and names run in parallel: row 2 is level 4, with icon 382 and string 694.
constexpr int kLevelValues[kLevelCount] = {1, 3, 4, 6, 7, 8};

// The order is shared with the entries of `preference`, with chosen_ and with languageFlags in
// OnOK; a change in one needs the same change in the others.
const settings::SettingInfo* const kPreferenceSettings[3] = {
    &settings::kAudioLanguage, &settings::kSubTitleLanguage, &settings::kMenuLanguage};

// Read only to notice a changed password: TypedPasswordOpens compares it with the value at its
// last check. The test of the password itself is left to ParentalPasswordMatches.
QString StoredPasswordValue() {
    return ReadSettingString(settings::kParentalPassword.name,
                             QString::fromLatin1(settings::kNoParentalPassword),
                             settings::kParentalPassword.scrambled);
}

}  // namespace

int CBmdDvdPreferredPage::LevelForIndex(int index) {
    return index >= 0 && index < kLevelCount ? kLevelValues[index] : 1;
}

// Levels without a row go up to the next one: 2 selects row 1 (level 3) and 5 selects row 3 (level
// 6). The cast turns a negative level into a huge number, so -1 falls through all the tests and
// ends, like 9, in the last return with row 3.
int CBmdDvdPreferredPage::IndexForLevel(int level) {
    const auto value = static_cast<uint32_t>(level);
    if (value <= 1)
        return 0;
    if (value <= 3)
        return 1;
    if (value == 4)
        return 2;
    if (value <= 6)
        return 3;
    if (value == 7)
        return 4;
    if (value == 8)
        return 5;
    return 3;
}

CBmdDvdPreferredPage::CBmdDvdPreferredPage(QWidget* parent)
    : CSheetPage(QStringLiteral("Preferred DVD Settings"), parent) {
    auto* ccGroup = new QGroupBox(QStringLiteral("Closed Captions"), this);
    closedCaptions = new QCheckBox(QStringLiteral("Enable Closed Captions"), ccGroup);
    (new QVBoxLayout(ccGroup))->addWidget(closedCaptions);
    connect(closedCaptions, &QCheckBox::toggled, this, [this] { Mark(kClosedCaptions); });

    auto* subtitleGroup = new QGroupBox(QStringLiteral("Subtitles"), this);
    subtitleDisplay = new QRadioButton(QStringLiteral("Display"), subtitleGroup);
    subtitleHide = new QRadioButton(QStringLiteral("Hide"), subtitleGroup);
    subtitleDefault = new QRadioButton(QStringLiteral("Disc Default"), subtitleGroup);
    auto* subtitleLayout = new QVBoxLayout(subtitleGroup);
    for (QRadioButton* radio : {subtitleDisplay, subtitleHide, subtitleDefault}) {
        subtitleLayout->addWidget(radio);
        connect(radio, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                Mark(kSubtitleDisplay);
        });
    }

    auto* sizeGroup = new QGroupBox(QStringLiteral("Video Window Size"), this);
    growWindow = new QCheckBox(QStringLiteral("Grow Window To Fit Content"), sizeGroup);
    (new QVBoxLayout(sizeGroup))->addWidget(growWindow);
    connect(growWindow, &QCheckBox::toggled, this, [this] { Mark(kGrowWindow); });

    auto* languageGroup = new QGroupBox(QStringLiteral("Language Settings"), this);
    preference = new QComboBox(languageGroup);
    preference->addItems({QStringLiteral("Audio Language Settings"),
                          QStringLiteral("Subtitle Language Settings"),
                          QStringLiteral("Menu Language Settings")});
    // addItems selects the first entry by itself. Taking that back before the handler is connected
    // leaves the first selection to Refresh.
    preference->setCurrentIndex(-1);
    languages = new QListWidget(languageGroup);
    languages->setIconSize(QSize(16, 16));
    auto* languageLayout = new QVBoxLayout(languageGroup);
    languageLayout->addWidget(preference);
    languageLayout->addWidget(languages);
    connect(preference, &QComboBox::currentIndexChanged, this, [this] {
        if (!loading_)
            SelectPreferenceItem();
    });
    // itemClicked comes from a click and not from setCurrentRow, so the rows set by
    // SelectPreferenceItem do not mark a change. A row number is also a language index, since
    // Refresh adds the languages in index order.
    connect(languages, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        const int which = CurrentPreference();
        chosen_[which] = languages->row(item);
        Mark(which == 0 ? kAudio : which == 1 ? kSubtitle : kMenu);
    });

    auto* parentalGroup = new QGroupBox(QStringLiteral("Parental Controls"), this);
    password = new QLineEdit(parentalGroup);
    password->setEchoMode(QLineEdit::Password);
    changePassword = new QPushButton(QStringLiteral("Change Password..."), parentalGroup);
    levels = new QListWidget(parentalGroup);
    levels->setIconSize(QSize(16, 16));
    auto* parentalLayout = new QGridLayout(parentalGroup);
    parentalLayout->addWidget(new QLabel(QStringLiteral("Password"), parentalGroup), 0, 0);
    parentalLayout->addWidget(password, 0, 1);
    parentalLayout->addWidget(changePassword, 0, 2);
    parentalLayout->addWidget(new QLabel(QStringLiteral("Highest Viewing Level"), parentalGroup), 1,
                              0, 1, 3);
    parentalLayout->addWidget(levels, 2, 0, 1, 3);
    connect(password, &QLineEdit::textChanged, this, [this] {
        if (!loading_)
            ApplyPasswordRule();
    });
    connect(changePassword, &QPushButton::clicked, this, [this] { OnChangePassword(); });
    connect(levels, &QListWidget::itemClicked, this, [this] { Mark(kLevel); });

    auto* grid = new QGridLayout(this);
    grid->addWidget(languageGroup, 0, 0, 3, 1);
    grid->addWidget(subtitleGroup, 0, 1);
    grid->addWidget(ccGroup, 1, 1);
    grid->addWidget(sizeGroup, 2, 1);
    grid->addWidget(parentalGroup, 3, 0, 1, 2);

    // Read once here and not in Refresh, so language picks not yet saved survive a return to the
    // page.
    for (int i = 0; i < 3; ++i)
        chosen_[i] = DvdLanguageIndex(ReadSettingString(kPreferenceSettings[i]->name, QString()));
}

void CBmdDvdPreferredPage::Mark(unsigned flag) {
    if (loading_)
        return;
    changed_ |= flag;
    SetModified();
}

void CBmdDvdPreferredPage::OnInitDialog() {
    changed_ = 0;
}

void CBmdDvdPreferredPage::OnSetActive() {
    Refresh();
}

void CBmdDvdPreferredPage::Refresh() {
    loading_ = true;
    languages->clear();
    for (int i = 0; i < kDvdLanguageCount; ++i)
        languages->addItem(new QListWidgetItem(DvdLanguageFlag(i), DvdLanguageName(i)));
    if (preference->currentIndex() < 0)
        preference->setCurrentIndex(0);

    levels->clear();
    for (int i = 0; i < kLevelCount; ++i)
        levels->addItem(
            new QListWidgetItem(QIcon(QStringLiteral(":/icons/%1.png").arg(kFirstLevelIcon + i)),
                                LoadString(kFirstLevelName + i)));
    const bool set = ParentalPasswordIsSet();
    levels->setEnabled(!set);
    password->setEnabled(set);
    levels->setCurrentRow(IndexForLevel(
        ReadSettingInt(settings::kParentalLevel.name, 1, settings::kParentalLevel.scrambled)));

    // The handler of `preference` is silent while loading_ is set, and clearing the language list
    // dropped its current row, so the row is selected here.
    SelectPreferenceItem();
    switch (ReadSettingInt(settings::kSubtitleDisplay.name, 2)) {
        case 0:
            subtitleDisplay->setChecked(true);
            break;
        case 1:
            subtitleHide->setChecked(true);
            break;
        case 2:
            subtitleDefault->setChecked(true);
            break;
        default:
            break;
    }
    password->clear();
    closedCaptions->setChecked(ReadSettingInt(settings::kCCEnable.name, 0) != 0);
    growWindow->setChecked(ReadSettingInt(settings::kOpenAsWideScreen.name, 1) != 0);
    loading_ = false;
    // Clearing the field under loading_ skipped the password rule, so it is applied once now,
    // against an empty field.
    ApplyPasswordRule();
}

int CBmdDvdPreferredPage::CurrentPreference() {
    int which = preference->currentIndex();
    if (which < 0 || which > 2) {
        // Outside loading, this call runs the handler, which leads through SelectPreferenceItem
        // back into this method; the index is 0 by then, so the recursion ends there.
        preference->setCurrentIndex(0);
        which = 0;
    }
    return which;
}

void CBmdDvdPreferredPage::SelectPreferenceItem() {
    const int index = chosen_[CurrentPreference()];
    languages->setCurrentRow(index <= 0 ? 0 : index);
}

// Remembers the last answer, because verifying against a slow hash is costly and the same question
// can come twice in a single OnChangePassword. A new check runs when the typed text or the stored
// value differs from last time, so a password changed in between is not judged by the old answer.
bool CBmdDvdPreferredPage::TypedPasswordOpens() {
    const QString typed = password->text();
    const QString stored = StoredPasswordValue();
    if (!checkedValid_ || typed != checkedTyped_ || stored != checkedStored_) {
        checkedResult_ = ParentalPasswordMatches(typed);
        checkedTyped_ = typed;
        checkedStored_ = stored;
        checkedValid_ = true;
    }
    return checkedResult_;
}

// Three states can result: without a password the levels are open and the field is disabled; with
// a password that is not matched only the field is open; with a match both are.
void CBmdDvdPreferredPage::ApplyPasswordRule() {
    const bool set = ParentalPasswordIsSet();
    if (set && !TypedPasswordOpens()) {
        password->setEnabled(true);
        levels->setEnabled(false);
    } else {
        levels->setEnabled(true);
        password->setEnabled(set);
    }
}

void CBmdDvdPreferredPage::OnChangePassword() {
    if (ParentalPasswordIsSet() && !TypedPasswordOpens()) {
        QMessageBox::warning(this, LoadString(kWarningCaption), LoadString(kWrongPassword));
        password->clear();
    } else {
        CChangePasswordDlg dialog(this);
        if (dialog.exec() == QDialog::Accepted)
            password->clear();
    }
    // clear() reports nothing when the field was already empty, as it can be when a first password
    // has just been set; without this call the levels would then stay open.
    ApplyPasswordRule();
}

void CBmdDvdPreferredPage::OnOK() {
    if (changed_ & kLevel) {
        const int row = levels->currentRow();
        WriteSettingInt(settings::kParentalLevel.name, LevelForIndex(row < 0 ? 5 : row),
                        settings::kParentalLevel.scrambled);
    }
    const unsigned languageFlags[3] = {kAudio, kSubtitle, kMenu};
    // The name of the language is stored, not its row; the constructor turns it back into a row
    // through DvdLanguageIndex.
    for (int i = 0; i < 3; ++i)
        if (changed_ & languageFlags[i])
            WriteSettingString(kPreferenceSettings[i]->name, DvdLanguageName(chosen_[i]));
    if (changed_ & kSubtitleDisplay)
        WriteSettingInt(settings::kSubtitleDisplay.name, subtitleDisplay->isChecked() ? 0
                                                         : subtitleHide->isChecked()  ? 1
                                                                                      : 2);
    if (changed_ & kClosedCaptions)
        WriteSettingInt(settings::kCCEnable.name, closedCaptions->isChecked());
    if (changed_ & kGrowWindow)
        WriteSettingInt(settings::kOpenAsWideScreen.name, growWindow->isChecked());
    changed_ = 0;
}
