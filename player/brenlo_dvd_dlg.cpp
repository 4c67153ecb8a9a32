/*
 * Shows a status line and turns lists of names into the play list. The command line at the first
 * show and the arguments from OnPlayerOpen both go through OpenAsPlayList, which replaces the list
 * and passes its current entry to OpenMedia.
 */
#include "player/brenlo_dvd_dlg.h"

#include "app/version.h"

#include <QLabel>
#include <QVBoxLayout>
#include <QWindow>

CBrenloDVDDlg::CBrenloDVDDlg(QStringList commandLine, QWidget* parent)
    : QDialog(parent), commandLine_(std::move(commandLine)) {
    setWindowTitle(GetProductName());
    auto* layout = new QVBoxLayout(this);
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("status"));
    status_->setMinimumWidth(360);
    layout->addWidget(status_);
}

CBrenloDVDDlg::~CBrenloDVDDlg() = default;

void CBrenloDVDDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A later show, such as the one in BringToFront, must not open the command line again over the
    // current medium.
    if (!initialised_) {
        initialised_ = true;
        OnInitDialog();
    }
}

void CBrenloDVDDlg::OnInitDialog() {
    // The command line is the play list; its first entry is opened.
    if (!commandLine_.isEmpty())
        OpenAsPlayList(commandLine_);
}

void CBrenloDVDDlg::OnPlayerOpen(const QStringList& arguments) {
    // Comes first: if the window was never shown, this show opens the command line, and the new
    // arguments then replace it.
    BringToFront();
    if (!arguments.isEmpty())
        OpenAsPlayList(arguments);
}

void CBrenloDVDDlg::OpenAsPlayList(const QStringList& names) {
    playList_.ClearPlayList();
    for (const QString& name : names) playList_.AddToPlayList(name);
    playList_.ResetPlayListIndex();
    OpenMedia(playList_.GetCurrentPlayListItem());
}

bool CBrenloDVDDlg::OpenMedia(const QString& name) {
    if (name.isEmpty())
        return false;
    currentMedium_ = name;
    status_->setText(name);
    return true;
}

void CBrenloDVDDlg::BringToFront() {
    if (isMinimized())
        showNormal();
    show();
    raise();
    activateWindow();
    if (QWindow* window = windowHandle())
        window->requestActivate();
}
