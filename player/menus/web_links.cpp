/*
 * Maps the two web-page commands to addresses held in the string table and opens them, showing a
 * warning when the opening fails.
 */
#include "player/menus/web_links.h"

#include "app/version.h"
#include "player/menus/command_ids.h"
#include "res/string_table.h"

#include <QApplication>
#include <QDesktopServices>
#include <QMessageBox>

namespace {

constexpr int IDS_HOME_PAGE = 685;
constexpr int IDS_DVD_SUPPORT_PAGE = 686;
constexpr int IDS_WEB_PAGE_FAILED = 4301;

}  // namespace

QUrl WebPageOf(int command) {
    if (command == cmd::kHomePage)
        return QUrl(LoadString(IDS_HOME_PAGE));
    if (command == cmd::kDvdSupport)
        return QUrl(LoadString(IDS_DVD_SUPPORT_PAGE));
    return {};
}

bool OpenWebPage(int command, QWidget* owner, const std::function<bool(const QUrl&)>& open) {
    const QUrl url = WebPageOf(command);
    // False also covers a command that is no web page, but then no message is shown.
    if (url.isEmpty())
        return false;
    // True means only that the desktop took the request, not that the page loaded.
    const bool opened = open ? open(url) : QDesktopServices::openUrl(url);
    if (!opened) {
        QMessageBox::warning(
            owner,
            GetProductName().isEmpty() ? QApplication::applicationDisplayName() : GetProductName(),
            LoadString(IDS_WEB_PAGE_FAILED).arg(url.toString()));
    }
    return opened;
}
