#pragma once
// CDisplayProp, the "General Playback Settings" page: default video size, fast-scan
// rate, playback and window options, the screen-saver override, and the filters of the
// current graph with a property dialog for each. OK writes what changed and tells the
// control unit about what takes effect at once.

#include <QColor>

#include "settings_ui/sheet/sheet_page.h"
#include "settings_ui/sheet/sheet_ports.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSlider;
class QSpinBox;
class IGraphFilters;

class CDisplayProp : public CSheetPage {
    Q_OBJECT
public:
    explicit CDisplayProp(QWidget* parent = nullptr);

    void SetRequests(const SheetRequests& requests) { requests_ = requests; }
    void SetGraphFilters(IGraphFilters* filters) { filters_ = filters; }
    void SetScreenSaverApply(SheetScreenSaverApply apply) { screenSaverApply_ = std::move(apply); }

    void OnInitDialog() override;
    void OnSetActive() override;
    void OnOK() override;

    // The controls, for tests and the sheet's owner.
    QRadioButton* sizePrevious = nullptr;
    QRadioButton* sizeNormal = nullptr;
    QRadioButton* sizeFullScreen = nullptr;
    QSlider* scanRate = nullptr;
    QLabel* scanRateCaption = nullptr;
    QListWidget* filterList = nullptr;
    QPushButton* filterProperties = nullptr;
    QCheckBox* alwaysOnTop = nullptr;
    QCheckBox* maintainAspect = nullptr;
    QCheckBox* autoPlayDvd = nullptr;
    QCheckBox* recentFileList = nullptr;
    QCheckBox* autoPlayOnOpen = nullptr;
    QCheckBox* autoRepeat = nullptr;
    QCheckBox* fileTypesWarning = nullptr;
    QCheckBox* deinterlace = nullptr;
    QCheckBox* overrideScreenSaver = nullptr;
    QCheckBox* disableScreenSaver = nullptr;
    QSpinBox* screenSaverTimeOut = nullptr;
    QCheckBox* ccEnable = nullptr;
    QRadioButton* ccTransparent = nullptr;
    QRadioButton* ccOpaque = nullptr;
    QPushButton* ccColour = nullptr;
    QLabel* ccSwatch = nullptr;

private:
    enum Changed : unsigned {
        kAlwaysOnTop = 1u << 0,
        kAutoRepeat = 1u << 1,
        kMaintainAspect = 1u << 2,
        kAutoPlayOnOpen = 1u << 3,
        kRecentFileList = 1u << 4,
        kDisableScreenSaver = 1u << 5,
        kOverrideScreenSaver = 1u << 6,
        kAutoPlayDvd = 1u << 7,
        kFileTypesWarning = 1u << 8,
        kScanRate = 1u << 9,
        kVideoSize = 1u << 10,
        kTimeOut = 1u << 11,
        kCcEnable = 1u << 12,
        kCcTransparent = 1u << 13,
        kCcColour = 1u << 14,
        kDeinterlace = 1u << 15,
    };
    void Mark(unsigned flag);
    void FillFilterList();
    void OnFilterSelected();
    void OpenFilterProperties();
    void UpdateScreenSaverEnabling();
    void UpdateCcEnabling();
    void UpdateScanCaption();
    void ChooseCcColour();

    SheetRequests requests_;
    IGraphFilters* filters_ = nullptr;
    SheetScreenSaverApply screenSaverApply_;
    unsigned changed_ = 0;
    QColor ccColour_;
    bool loading_ = false;
};
