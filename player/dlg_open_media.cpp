// Opening media: the one operation every way in goes through (command line, hand-over,
// Open File, Open Stream, Play DVD, Play VideoCD, drops, the recent list), the busy
// window around each command, and the association offer.

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMimeData>

#include "app/platform/optical_drives.h"
#include "app/settings/setting_names.h"
#include "app/settings/settings_store.h"
#include "jacket/splash_wnd.h"
#include "player/brenlo_dvd_dlg.h"
#include "player/command_ids.h"
#include "player/open_media_helpers.h"
#include "player/recent_files.h"
#include "res/player_string_ids.h"
#include "res/string_table.h"
#include "settings_ui/dialogs/busy_picture_wnd.h"
#include "settings_ui/dialogs/open_stream_dlg.h"
#include "settings_ui/dialogs/warning_dlg.h"

namespace {

// OpenMedia sorts a name into drive root, DVD volume, VideoCD or plain path and hands it to the
// control unit in unit_. The commands clear or fill the unit's play list first, then call
// OpenMedia, most of them inside WithBusyWindow; PlayDvd and PlayVideoCd go to the unit directly.
// EnsureControlUnit has to run before unit_ is used. A plain path also leaves its key in
// resumeKey_, which the resume code reads once the medium is open.
constexpr char kAlternateSplashName[] = "BrenloDVD is Humongous";

// A name as a message shows it: long names are shortened in the middle.
QString ShownName(const QString& name) {
    // Names of up to 120 characters stay whole. A name of 300 becomes its first 60, three dots and
    // its last 60, 123 in all, so both the start of the path and the file's ending stay readable.
    constexpr int kShown = 120;
    if (name.size() <= kShown)
        return name;
    return name.left(kShown / 2) + QStringLiteral("...") + name.right(kShown / 2);
}

// True for a folder that holds a DVD-Video volume, the VIDEO_TS folder itself, or a disc
// image: the DVD side opens these.
bool IsDvdVolume(const QString& name) {
    const QFileInfo info(name);
    // A regular file is judged by its suffix alone, so its content is not looked at here. A name
    // that is neither file nor folder, such as a stream address or a missing path, falls through
    // both tests and gives false.
    if (info.isFile())
        return info.suffix().compare(QStringLiteral("iso"), Qt::CaseInsensitive) == 0;
    if (!info.isDir())
        return false;
    // Either the folder is itself called VIDEO_TS, in any case, or it has an entry of that name
    // directly inside; deeper levels are not searched.
    return info.fileName().compare(QStringLiteral("VIDEO_TS"), Qt::CaseInsensitive) == 0 ||
           QDir(name).exists(QStringLiteral("VIDEO_TS"));
}

// True for a VideoCD image's cue sheet; drives' mount points holding a VCD folder are
// asked of the control unit.
bool IsVideoCdImage(const QString& name) {
    // The name must belong to an existing file, so a folder called "disc.cue" does not count.
    const QFileInfo info(name);
    return info.isFile() && info.suffix().compare(QStringLiteral("cue"), Qt::CaseInsensitive) == 0;
}

}  // namespace

// Runs the work synchronously, so lambdas may capture locals by reference. The busy window lives
// on the stack and goes away when the function returns. Calls can nest, as when OpenRecentFile
// reaches PlayDvd through OpenMedia: Qt stacks override cursors, and each call takes back just its
// own.
template <typename Work>
void CBrenloDVDDlg::WithBusyWindow(Work work) {
    CBusyPictureWnd busy(frame_ ? frame_->Window() : this);
    busy.ShowNow();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    work();
    QApplication::restoreOverrideCursor();
}

// Returns true when the medium was opened here as a DVD volume, VideoCD or path; callers use this
// to decide whether to play on or to drop a recent entry. A play list is neither cleared nor
// filled here, so that has to happen before the call.
bool CBrenloDVDDlg::OpenMedia(const QString& givenName) {
    // The match must come after at least one character: a name that begins with the text has index
    // 0 and does not bring up the splash.
    if (givenName.indexOf(QLatin1String(kAlternateSplashName)) > 0) {
        CSplashWnd splash;
        splash.alternate = true;
        splash.exec();
    }
    EnsureControlUnit();
    // The tests below all work on the absolute name. An empty one ends the call without closing
    // what is open.
    const QString name = AbsoluteMediaName(givenName);
    if (name.isEmpty())
        return false;

    CSystemOpticalDrives drives;
    // The root of a DVD drive is played as the disc itself. This is asked before the folder test,
    // which would otherwise take a root holding VIDEO_TS as an ordinary volume.
    if (IsDvdVolumeRoot(drives, name)) {
        PlayDvd();
        return false;
    }
    if (name.size() > kMaxMediaNameLength) {
        boxes_->ShowMessage({0, windowTitle(),
                             QStringLiteral("The name \"%1\" is too long to open (%2 characters).")
                                 .arg(ShownName(name))
                                 .arg(name.size()),
                             MessageButtons::Ok});
        // A name that is too long still closes the current medium, just as a failed OpenPath does.
        unit_->Close(true);
        return false;
    }
    if (IsDvdVolume(name)) {
        unit_->OpenDvd(name);
        // Success is read from the graph: the unit has one only if something was built. DVD
        // volumes are not put on the recent list, unlike VideoCDs and paths.
        return unit_->Graph() != nullptr;
    }
    // The suffix test comes first, so the unit is asked about a VideoCD root only for names that
    // are not cue sheets.
    if (IsVideoCdImage(name) || unit_->IsVideoCdRoot(name)) {
        unit_->OpenVideoCd(name);
        const bool opened = unit_->Graph() != nullptr;
        if (opened)
            AddToRecentFiles(name);
        return opened;
    }
    // The open's own notifications may come before OpenPath returns: the key first.
    resumeKey_ = IsStreamAddress(name) ? QString() : ResumeKeyForFile(name);
    const bool opened = unit_->OpenPath(name);
    if (opened) {
        AddToRecentFiles(name);
    } else {
        // A key left behind after a failed open would tie a later position to a file that never
        // opened.
        resumeKey_.clear();
        unit_->Close(true);
    }
    return opened;
}

// Replaces the play list with the names, made absolute, and opens the first. The index is reset
// only after the list is filled, because GetCurrentPlayListItem depends on both. The remaining
// names are opened one at a time as the completion event asks for the next item.
void CBrenloDVDDlg::OpenAsPlayList(const QStringList& names) {
    if (names.isEmpty() || !EnsureControlUnit())
        return;
    unit_->ClearPlayList();
    for (const QString& name : names) unit_->AddToPlayList(AbsoluteMediaName(name));
    unit_->ResetPlayListIndex();
    OpenMedia(unit_->GetCurrentPlayListItem());
}

void CBrenloDVDDlg::OpenFiles() {
    const QString filter =
        LoadString(IDS_OPEN_FILE_FILTER) + QStringLiteral(
                                               " (*.mpg *.vob *.mpv *.mpa *.mp2 *.mp3 *.ac3);;"
                                               "MPEG Video files (*.mpv);;"
                                               "MPEG Audio files (*.mpa *.mp2 *.mp3 *.ac3);;"
                                               "All Files (*)");
    const QStringList files = QFileDialog::getOpenFileNames(frame_ ? frame_->Window() : this,
                                                            QString(), RecentStartFolder(), filter);
    // Qt returns an empty list when the dialog is cancelled; the play list and the open medium
    // then stay as they are.
    if (files.isEmpty())
        return;
    update();
    WithBusyWindow([&] { OpenAsPlayList(files); });
}

void CBrenloDVDDlg::OpenStream() {
    // With this setting at 0 the command does nothing, not even show the dialog.
    if (ReadSettingInt(settings::kEnableRivulet.name, settings::kEnableRivulet.defaultInt) == 0)
        return;
    COpenStreamDlg dialog(frame_ ? frame_->Window() : this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    update();
    const QString address = MapStreamScheme(dialog.Address());
    // The check runs on the mapped address, while the message quotes what the user typed.
    if (!IsStreamAddress(address)) {
        boxes_->ShowMessage({0, windowTitle(),
                             QStringLiteral("\"%1\" is not a stream address. A stream address "
                                            "looks like %2 or udp://239.255.42.42:5004.")
                                 .arg(ShownName(dialog.Address()), COpenStreamDlg::PresetAddress()),
                             MessageButtons::Ok});
        return;
    }
    WithBusyWindow([&] {
        if (EnsureControlUnit()) {
            // The old list is emptied so that its items do not follow when the stream completes.
            unit_->ClearPlayList();
            OpenMedia(address);
        }
    });
}

// Does nothing while a DVD is already the open medium. The empty name asks the unit for a DVD
// without naming a volume, in contrast to OpenMedia, which passes a folder or image.
void CBrenloDVDDlg::PlayDvd() {
    if (mediaMode_ == MEDIA_DVD)
        return;
    WithBusyWindow([&] {
        EnsureControlUnit();
        unit_->OpenDvd(QString());
    });
}

void CBrenloDVDDlg::PlayVideoCd() {
    WithBusyWindow([&] {
        EnsureControlUnit();
        unit_->OpenVideoCd();
    });
}

void CBrenloDVDDlg::OpenRecentFile(int id) {
    // Menu ids run upwards from the first one, so ID_RECENT_FILE_FIRST + 2 is entry 2. The list is
    // read afresh, and an id beyond its end or an empty entry is ignored.
    const int index = id - ID_RECENT_FILE_FIRST;
    const QStringList recent = ReadRecentFiles();
    if (index < 0 || index >= recent.size() || recent[index].isEmpty())
        return;
    WithBusyWindow([&] {
        EnsureControlUnit();
        unit_->ClearPlayList();
        if (!OpenMedia(recent[index])) {
            // The index still fits the list read again here, since OpenMedia adds a name only
            // after a successful open.
            WriteRecentFiles(WithoutRecentFile(ReadRecentFiles(), index));
            RebuildRecentFileMenu();
        }
    });
}

// Each rejected name gets its own message first; the accepted ones then form a new play list. If
// nothing was accepted, the current list and medium are left alone.
void CBrenloDVDDlg::OnDropFiles(const QMimeData* data) {
    const DroppedNames dropped = NamesFromMimeData(data);
    for (const QString& rejected : dropped.rejected)
        boxes_->ShowMessage(
            {0, windowTitle(),
             QStringLiteral("\"%1\" cannot be opened: the player opens files and http, https, "
                            "udp, rtp and rtsp addresses.")
                 .arg(ShownName(rejected)),
             MessageButtons::Ok});
    if (dropped.names.isEmpty())
        return;
    OpenAsPlayList(dropped.names);
    BringToFront();
}

void CBrenloDVDDlg::RebuildRecentFileMenu() {
    // The File menu lists RecentFilesForMenu(); its owner rebuilds it on this signal.
    emit recentFilesChanged();
}

void CBrenloDVDDlg::OfferAssociation() {
    CWarningDlg warning(frame_ ? frame_->Window() : this);
    warning.SetMessage(IDS_ASSOCIATE_PROMPT);
    warning.SetOkCaption(IDS_YES);
    warning.SetCancelCaption(IDS_NO);
    warning.SetHelpContext(IDS_ASSOCIATE_PROMPT);
    if (warning.exec() == QDialog::Accepted)
        associations_->Associate(PlayerFileExtensions());
    // The tick box is stored whichever button was pressed: 0 stops the offer, 1 keeps it.
    WriteSettingInt(settings::kDisplayFileTypesWarning.name, warning.DoNotPrompt() ? 0 : 1);
}
