/*
 * Shows the player's message requests as modal Qt boxes and builds such requests from string ids,
 * filling in the placeholder and caption.
 */
#include "player/message_boxes.h"

#include <QMessageBox>

#include "app/version.h"
#include "res/string_table.h"

MessageAnswer CPlayerMessageBoxes::ShowMessage(const MessageBoxRequest& request) {
    QMessageBox box(request.buttons == MessageButtons::OkCancel ? QMessageBox::Warning
                                                                : QMessageBox::Information,
                    request.caption.isEmpty() ? GetProductName() : request.caption, request.text,
                    request.buttons == MessageButtons::OkCancel
                        ? QMessageBox::Ok | QMessageBox::Cancel
                        : QMessageBox::Ok,
                    parent_);
    // Closing an OK/Cancel box with Escape counts as Cancel; in a box with only OK, Escape presses
    // OK.
    return box.exec() == QMessageBox::Ok ? MessageAnswer::Ok : MessageAnswer::Cancel;
}

MessageBoxRequest MessageFor(int id, const QString& placeholder, MessageButtons buttons) {
    QString text = LoadString(id);
    // A null placeholder leaves the text as it is, while an empty but non-null one removes the
    // marker.
    if (!placeholder.isNull()) {
        text.replace(QLatin1String("%s"), placeholder);
        text.replace(QLatin1String("%1"), placeholder);
    }
    return {id, GetProductName(), text, buttons};
}
