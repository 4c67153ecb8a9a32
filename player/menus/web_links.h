#pragma once
// The maker's web pages of the Help pop-up: the home page (string 685) and the DVD support
// page (string 686), opened in the desktop's browser.

#include <QString>
#include <QUrl>
#include <functional>

class QWidget;

// The address a web-page command opens; an empty URL for another command.
QUrl WebPageOf(int command);

// Opens the page of a web-page command; when the desktop cannot open it, tells the user
// in a message box owned by `owner`. `open` replaces the desktop's opener (for tests).
bool OpenWebPage(int command, QWidget* owner, const std::function<bool(const QUrl&)>& open = {});
