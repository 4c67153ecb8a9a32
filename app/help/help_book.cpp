/*
 * Finds the help book on disk and builds links into it. HelpBookUrl picks the first readable
 * candidate, HelpTopicUrl adds an anchor to that, and HelpAnchorForControl supplies the anchor for
 * a dialog control.
 */
#include "app/help/help_book.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <array>

namespace {

// The panel controls the book describes, by their dialog ids.
constexpr std::array kControlsWithTopics{
    1000, 1004, 1005, 1006, 1016, 1017, 1018, 1020, 1022, 1023, 1024, 1026, 1027,
    1028, 1029, 1033, 1047, 1054, 1091, 1144, 1145, 1149, 1150, 1156, 1157, 1158,
    1178, 1179, 1180, 1181, 1182, 1185, 1186, 1187, 1190, 1191, 1192, 1193,
};

// The four direction buttons share one topic.
int TopicControl(int controlId) {
    // Controls 1001 to 1003 map to 1004, so 1002 gives "ctl-1004". That is why the table lists
    // only 1004.
    return (controlId >= 1001 && controlId <= 1003) ? 1004 : controlId;
}

}  // namespace

QUrl HelpBookUrl(const QString& executableDir) {
    const QString candidates[] = {
        QDir(executableDir).filePath(QStringLiteral("../share/brenlodvd/help/index.html")),
#ifdef BMD_SOURCE_HELP_DIR
        QStringLiteral(BMD_SOURCE_HELP_DIR "/index.html"),
#endif
    };
    for (const QString& path : candidates) {
        const QFileInfo info(path);
        // The installed book comes first, so the source tree's copy is used only when that one is
        // missing or unreadable. The canonical path removes the ".." and any symbolic links.
        if (info.isFile() && info.isReadable())
            return QUrl::fromLocalFile(info.canonicalFilePath());
    }
    return {};
}

QUrl HelpTopicUrl(const QString& executableDir, const QString& anchor) {
    QUrl url = HelpBookUrl(executableDir);
    // A fragment on an empty URL would make it non-empty, and callers could no longer tell that
    // there is no book.
    if (!url.isEmpty() && !anchor.isEmpty())
        url.setFragment(anchor);
    return url;
}

QString HelpAnchorForControl(int controlId) {
    // The performance note's box "Review the ... Help topic."
    if (controlId == 1147)
        return QStringLiteral("performance");
    const int topic = TopicControl(controlId);
    if (std::find(kControlsWithTopics.begin(), kControlsWithTopics.end(), topic) ==
        kControlsWithTopics.end())
        return {};
    return QStringLiteral("ctl-%1").arg(topic);
}
