/*
 * Reserves the event types used between a caption and its window, and delivers system commands:
 * the window is offered a command first, and the default action runs if it does not accept.
 */
#include "jacket/frame/caption_messages.h"

#include <QCoreApplication>
#include <QWidget>

QEvent::Type RegisterCaptionMessage(int hint) {
    // Registering twice gives another number; each message is registered once.
    static const int paintCaption = QEvent::registerEventType(WM_SKIN_PAINTCAPTION);
    static const int paintButton = QEvent::registerEventType(WM_SKIN_PAINTBUTTON);
    if (hint == WM_SKIN_PAINTCAPTION)
        return static_cast<QEvent::Type>(paintCaption);
    if (hint == WM_SKIN_PAINTBUTTON)
        return static_cast<QEvent::Type>(paintButton);
    // Other hints are registered afresh on each call, so the caller must keep the number it gets.
    return static_cast<QEvent::Type>(QEvent::registerEventType(hint));
}

QEvent::Type CSysCommandEvent::EventType() {
    // The static makes Qt pick a free number once, so events and the code that compares types
    // agree on it.
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

QEvent::Type CStyleChangedEvent::EventType() {
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

void ExecuteSysCommand(QWidget* window, int command) {
    if (!window)
        return;
    switch (command) {
        case SC_MINIMIZE:
            window->showMinimized();
            break;
        case SC_MAXIMIZE:
            window->showMaximized();
            break;
        case SC_RESTORE:
            window->showNormal();
            break;
        case SC_CLOSE:
            window->close();
            break;
        default:
            break;
    }
}

void SendSysCommand(QWidget* window, int command) {
    if (!window)
        return;
    CSysCommandEvent event(command);
    QCoreApplication::sendEvent(window, &event);
    // sendEvent returns after the handlers have run, so the accepted flag is already final.
    if (!event.isAccepted())
        ExecuteSysCommand(window, command);
}
