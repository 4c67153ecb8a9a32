#pragma once
// The player's message boxes: modal, with the product name as caption.

#include "playback/control_unit/message_box.h"

class QWidget;

class CPlayerMessageBoxes final : public IMessageBoxes {
public:
    explicit CPlayerMessageBoxes(QWidget* parent) : parent_(parent) {}
    MessageAnswer ShowMessage(const MessageBoxRequest& request) override;

private:
    QWidget* parent_;
};

// A request for string `id` with its placeholder ("%s" or "%1") filled in.
MessageBoxRequest MessageFor(int id, const QString& placeholder = {},
                             MessageButtons buttons = MessageButtons::Ok);
