/*
 * Shows a message with OK and Cancel and can accept itself when a countdown runs out. The setters
 * come before exec(), which applies the check box choice and starts the timer. Each timer event
 * leads to Tick(), and every way of closing passes through done(), which stops the timer and
 * records the check box.
 */
#include "settings_ui/dialogs/warning_dlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QTimerEvent>
#include <QVBoxLayout>

#include "res/string_table.h"

namespace {
constexpr int IDS_WARNING_TITLE = 712;
constexpr int IDS_COUNTDOWN = 871;
}  // namespace

CWarningDlg::CWarningDlg(QWidget* parent) : QDialog(parent) {
    // The table's text is "Warning!"; the title bar gets "Warning".
    setWindowTitle(LoadString(IDS_WARNING_TITLE).remove(QLatin1Char('!')));
    auto* layout = new QVBoxLayout(this);
    message_ = new QLabel(this);
    message_->setWordWrap(true);
    message_->setMinimumWidth(360);
    layout->addWidget(message_);
    box_ = new QCheckBox(QStringLiteral("Do not prompt in the future."), this);
    layout->addWidget(box_);
    countdownText_ = new QLabel(this);
    countdownText_->hide();
    layout->addWidget(countdownText_);
    auto* buttons = new QDialogButtonBox(this);
    ok_ = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    cancel_ = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    ok_->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

void CWarningDlg::SetMessage(int stringId) {
    SetMessage(LoadString(stringId));
}

void CWarningDlg::SetMessage(const QString& text) {
    message_->setText(text);
}

void CWarningDlg::SetTitle(int stringId) {
    const QString title = LoadString(stringId);
    // An id without a text keeps the present title, and the caption setters below do likewise.
    if (!title.isEmpty())
        setWindowTitle(title);
}

void CWarningDlg::SetOkCaption(int stringId) {
    const QString caption = LoadString(stringId);
    if (!caption.isEmpty())
        ok_->setText(caption);
}

void CWarningDlg::SetCancelCaption(int stringId) {
    const QString caption = LoadString(stringId);
    if (!caption.isEmpty())
        cancel_->setText(caption);
}

int CWarningDlg::exec() {
    QApplication::beep();
    box_->setVisible(showCheckBox_);
    // A countdown of 0 or less starts no timer, and timer_ stays 0, which means "none running".
    if (countdown_ > 0)
        timer_ = startTimer(kTickMs);
    return QDialog::exec();
}

QString CWarningDlg::CountdownText() const {
    return countdownText_->text();
}

void CWarningDlg::timerEvent(QTimerEvent* event) {
    if (event->timerId() != timer_) {
        QDialog::timerEvent(event);
        return;
    }
    Tick();
}

// With a countdown of 3, the first tick shows 2, the second shows 1 and the third accepts.
void CWarningDlg::Tick() {
    --countdown_;
    if (countdown_ > 0) {
        QString text = LoadString(IDS_COUNTDOWN);
        // Uses the button's present caption, so a replaced one is named correctly. The '&' that
        // marks its shortcut key is dropped.
        text.replace(QLatin1String("%s"), ok_->text().remove(QLatin1Char('&')));
        text.replace(QLatin1String("%d"), QString::number(countdown_));
        countdownText_->setText(text);
        countdownText_->show();
        return;
    }
    if (timer_)
        killTimer(timer_);
    timer_ = 0;
    accept();
}

// Both accept() and reject() end here, so a cancelled dialog also reports its check box.
void CWarningDlg::done(int result) {
    if (timer_) {
        killTimer(timer_);
        timer_ = 0;
    }
    doNotPrompt_ = box_->isChecked();
    QDialog::done(result);
}
