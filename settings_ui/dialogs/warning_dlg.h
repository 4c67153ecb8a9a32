#pragma once
// The warning dialog: a message, OK and Cancel (their captions may be replaced), a
// "Do not prompt in the future." box and an optional countdown that chooses OK by itself.

#include <QDialog>
#include <QString>

class QCheckBox;
class QLabel;
class QPushButton;

class CWarningDlg : public QDialog {
    Q_OBJECT
public:
    explicit CWarningDlg(QWidget* parent = nullptr);

    void SetMessage(int stringId);
    void SetMessage(const QString& text);
    void SetTitle(int stringId);
    void SetOkCaption(int stringId);
    void SetCancelCaption(int stringId);
    void SetCountdown(int seconds) { countdown_ = seconds; }
    void ShowCheckBox(bool show) { showCheckBox_ = show; }
    void SetHelpContext(int context) { helpContext_ = context; }

    int exec() override;
    // Whether "Do not prompt in the future." was ticked when the dialog closed.
    bool DoNotPrompt() const { return doNotPrompt_; }
    // The countdown text as it stands (empty before the first tick).
    QString CountdownText() const;
    int RemainingSeconds() const { return countdown_; }
    QPushButton* OkButton() const { return ok_; }
    QPushButton* CancelButton() const { return cancel_; }
    QCheckBox* CheckBox() const { return box_; }

    // One second of the countdown (the timer calls it once a second).
    void Tick();

    static constexpr int kTickMs = 1000;

protected:
    void timerEvent(QTimerEvent* event) override;
    void done(int result) override;

private:
    QLabel* message_;
    QLabel* countdownText_;
    QCheckBox* box_;
    QPushButton* ok_;
    QPushButton* cancel_;
    int countdown_ = 0;
    int timer_ = 0;
    bool showCheckBox_ = true;
    bool doNotPrompt_ = false;
    int helpContext_ = 0;
};
