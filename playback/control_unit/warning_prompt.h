#pragma once
// The owner's warning dialog with "Do not prompt in the future.": the control unit asks
// it before it plays a DVD without the navigator's compositing renderer.

#include <QString>

struct WarningRequest {
    int messageId = 0;    // the text's string id
    int helpContext = 0;  // the help topic
    QString text;
    int countdownSeconds = 0;  // 0: no countdown
    bool showCheckBox = true;
};

struct WarningAnswer {
    bool ok = true;
    bool doNotPromptAgain = false;
};

class IWarningPrompt {
public:
    virtual ~IWarningPrompt() = default;
    // Modal; answers OK or Cancel and whether the box was ticked.
    virtual WarningAnswer ShowWarning(const WarningRequest& request) = 0;
};
