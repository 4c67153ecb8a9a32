#pragma once
// CBmdDvdPreferredPage, the "Preferred DVD Settings" page: preferred audio, subtitle and
// menu languages, subtitle display, closed captions, window growth, and the parental
// level, which only opens to the parental password. Written on OK; the player applies
// them when a disc starts.

#include "settings_ui/sheet/sheet_page.h"
#include "settings_ui/sheet/sheet_ports.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

class CBmdDvdPreferredPage : public CSheetPage {
    Q_OBJECT
public:
    explicit CBmdDvdPreferredPage(QWidget* parent = nullptr);

    void SetRequests(const SheetRequests& requests) { requests_ = requests; }

    void OnInitDialog() override;
    void OnSetActive() override;
    void OnOK() override;

    // Parental levels in list order and their stored values.
    static int LevelForIndex(int index);
    static int IndexForLevel(int level);

    QCheckBox* closedCaptions = nullptr;
    QRadioButton* subtitleDisplay = nullptr;
    QRadioButton* subtitleHide = nullptr;
    QRadioButton* subtitleDefault = nullptr;
    QCheckBox* growWindow = nullptr;
    QComboBox* preference = nullptr;
    QListWidget* languages = nullptr;
    QLineEdit* password = nullptr;
    QPushButton* changePassword = nullptr;
    QListWidget* levels = nullptr;

private:
    enum Changed : unsigned {
        kLevel = 1u << 0,
        kSubtitleDisplay = 1u << 1,
        kAudio = 1u << 2,
        kSubtitle = 1u << 3,
        kMenu = 1u << 4,
        kClosedCaptions = 1u << 5,
        kGrowWindow = 1u << 6,
    };
    void Refresh();
    void Mark(unsigned flag);
    int CurrentPreference();
    void SelectPreferenceItem();
    void ApplyPasswordRule();
    bool TypedPasswordOpens();
    void OnChangePassword();

    SheetRequests requests_;
    unsigned changed_ = 0;
    int chosen_[3] = {-1, -1, -1};  // audio, subtitle, menu
    bool loading_ = false;
    // The last password checked and its answer (a check takes a noticeable moment).
    QString checkedTyped_;
    QString checkedStored_;
    bool checkedResult_ = false;
    bool checkedValid_ = false;
};
