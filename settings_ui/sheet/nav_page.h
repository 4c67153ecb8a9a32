#pragma once
// CBmdDvdNavPage, the "Current DVD Settings" page: facts about the running disc and its
// place, and the angle, audio track and subtitle track, switched on the running disc
// on OK. Nothing is stored.

#include <QStringList>

#include "settings_ui/sheet/sheet_page.h"

class QComboBox;
class QLabel;
class IDvdSheetSource;

class CBmdDvdNavPage : public CSheetPage {
    Q_OBJECT
public:
    explicit CBmdDvdNavPage(QWidget* parent = nullptr);

    void SetDvdSource(IDvdSheetSource* source) { source_ = source; }

    void OnSetActive() override;
    void OnOK() override;

    QLabel* discSide = nullptr;
    QLabel* titles = nullptr;
    QLabel* subtitles = nullptr;
    QLabel* currentAngle = nullptr;
    QLabel* currentTitle = nullptr;
    QLabel* currentChapter = nullptr;
    QLabel* position = nullptr;
    QLabel* duration = nullptr;
    QLabel* angleCount = nullptr;
    QComboBox* angles = nullptr;
    QComboBox* audio = nullptr;
    QComboBox* subtitleTracks = nullptr;

private:
    enum Changed : unsigned { kAngle = 1, kAudio = 2, kSubtitle = 4 };
    void Mark(unsigned flag);

    IDvdSheetSource* source_ = nullptr;
    unsigned changed_ = 0;
    bool loading_ = false;
};
