#pragma once
// The performance note shown at start-up: two paragraphs about playback performance and
// drivers, a box to open the help topic and a box to stop showing the note.

#include <QDialog>
#include <functional>

class QCheckBox;

class CPerformanceNoteDlg : public QDialog {
    Q_OBJECT
public:
    explicit CPerformanceNoteDlg(QWidget* parent = nullptr);
    // Opens a help topic by context; set by the help part, nothing until then.
    std::function<void(int context)> openHelpTopic;
    QCheckBox* HelpBox() const { return help_; }
    QCheckBox* DoNotShowBox() const { return doNotShow_; }

    static constexpr int kHelpContext = 1147;

    // OK: opens the help topic and stops the note as its boxes say.
    void accept() override;

private:
    QCheckBox* help_;
    QCheckBox* doNotShow_;
};
