#pragma once
// The help book: an HTML book installed beside the program (share/brenlodvd/help), or
// read from the source tree when the player runs from its build folder. Topics are
// anchors in the book; a control's topic is "ctl-<control id>".

#include <QString>
#include <QUrl>

// The book's front page, or an empty URL when no book is installed. `executableDir` is
// the folder of the running program (QCoreApplication::applicationDirPath()).
QUrl HelpBookUrl(const QString& executableDir);

// The page for a topic anchor ("" for the front page); empty when there is no book.
QUrl HelpTopicUrl(const QString& executableDir, const QString& anchor);

// The anchor of a panel control's help topic, or "" when the book has none for it.
QString HelpAnchorForControl(int controlId);
