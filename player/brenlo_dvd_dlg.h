#pragma once
// The player's main dialog: the control panel that owns the control unit and every
// window of the player and routes every command.

#include "playback/play_list.h"

#include <QDialog>
#include <QStringList>

class QLabel;

class CBrenloDVDDlg : public QDialog {
    Q_OBJECT
public:
    explicit CBrenloDVDDlg(QStringList commandLine, QWidget* parent = nullptr);
    ~CBrenloDVDDlg() override;

    CPlayList& PlayList() { return playList_; }

    // Opens the medium `name` (a file, a stream, a disc). True when it opened.
    bool OpenMedia(const QString& name);
    QString CurrentMedium() const { return currentMedium_; }

public slots:
    // Another instance handed over its arguments: each is one play-list entry, the
    // first is opened, and this window comes to the front.
    void OnPlayerOpen(const QStringList& arguments);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void OnInitDialog();
    void OpenAsPlayList(const QStringList& names);
    void BringToFront();

    QStringList commandLine_;
    bool initialised_ = false;
    CPlayList playList_;
    QString currentMedium_;
    QLabel* status_ = nullptr;
};
