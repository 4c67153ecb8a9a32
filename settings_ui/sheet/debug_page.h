#pragma once
// CBmdDvdDebug, the "DVD Debug" page: the navigator's raw state (domain, place,
// prohibited operations, parental levels, streams, attributes, registers) and the
// playback engine's status messages collected while the page exists. It changes
// nothing.

#include <QComboBox>
#include <functional>

#include "settings_ui/sheet/sheet_page.h"

class QLabel;
class QListWidget;
class IDvdSheetSource;

// A drop-down that refills itself each time it opens.
class CRefillingCombo : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;
    std::function<void()> refill;
    void showPopup() override {
        if (refill)
            refill();
        QComboBox::showPopup();
    }
};

class CBmdDvdDebug : public CSheetPage {
    Q_OBJECT
public:
    explicit CBmdDvdDebug(QWidget* parent = nullptr);

    void SetDvdSource(IDvdSheetSource* source) { source_ = source; }

    void OnInitDialog() override;
    void OnSetActive() override;
    void OnKillActive() override;

    // Recomputes every text (only with an open DVD while the page is current).
    void Refresh();
    void AddStatusMessage(const QString& text);

    // The system parameter entries as the drop-down would show them now.
    QStringList SystemParameterTexts() const;

    QLabel* domain = nullptr;
    QLabel* stillMode = nullptr;
    QLabel* titleNumber = nullptr;
    QLabel* chapterNumber = nullptr;
    QLabel* duration = nullptr;
    QLabel* validUops = nullptr;
    QLabel* audioStream = nullptr;
    QLabel* audioChannels = nullptr;
    QLabel* audioMode = nullptr;
    QLabel* subtitles = nullptr;
    QLabel* videoMode = nullptr;
    QLabel* sourceResolution = nullptr;
    QLabel* currentResolution = nullptr;
    QLabel* parental = nullptr;
    CRefillingCombo* generalParams = nullptr;
    CRefillingCombo* systemParams = nullptr;
    QLabel* generalParamsNote = nullptr;
    QListWidget* statusMessages = nullptr;

private:
    QStringList GeneralParameterTexts(bool* ok) const;
    void RefillSystem();
    void RefillGeneral();
    void UpdateSelected(QComboBox* combo, const QStringList& texts);

    IDvdSheetSource* source_ = nullptr;
    bool active_ = false;
};
