#pragma once
// The user-facing message boxes the control unit shows. The main window implements
// this with modal dialogs on the user-interface thread; tests record the calls.

#include <QString>

enum class MessageButtons { Ok, OkCancel };
enum class MessageAnswer { Ok, Cancel };

struct MessageBoxRequest {
    int stringId = 0;  // string-table id of the text, 0 for a text of another source
    QString caption;   // the application's title unless a command names another
    QString text;      // the text as shown (placeholders already filled in)
    MessageButtons buttons = MessageButtons::Ok;
};

class IMessageBoxes {
public:
    virtual ~IMessageBoxes() = default;
    // Shows the box modally and returns the button the user chose.
    virtual MessageAnswer ShowMessage(const MessageBoxRequest& request) = 0;
};
