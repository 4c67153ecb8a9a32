#pragma once
// What passes between a caption hook and its window: the paint requests for the caption
// and its buttons, system commands, frame style changes, and the interface of a window
// that draws its own frame.

#include <QEvent>
#include <QImage>
#include <QRect>
#include <cstdint>

// The messages a skinned window installs its caption with: paint the whole caption, and
// paint one caption button.
inline constexpr int WM_SKIN_PAINTCAPTION = 0x4E3;
inline constexpr int WM_SKIN_PAINTBUTTON = 0x4E4;

// Reserves a message number as an event type; the hint when it is free.
QEvent::Type RegisterCaptionMessage(int hint);

// The request of both paint messages.
struct CaptionPaintRequest {
    int whole = 0;  // 1: the whole caption; 0: one button
    int cx = 0;     // caption size
    int cy = 0;
    QImage* image = nullptr;  // the caption bitmap to paint into
    int button = -1;          // HTMINBUTTON, HTMAXBUTTON, HTCLOSE or -1
    bool pressed = false;
    bool hot = false;
};

// A paint message: `active` is the activation state, `request` is null when the colours
// changed (the window then refreshes what depends on them).
class CCaptionPaintEvent : public QEvent {
public:
    CCaptionPaintEvent(int message, bool active, CaptionPaintRequest* request)
        : QEvent(static_cast<QEvent::Type>(message)), active(active), request(request) {}
    bool active;
    CaptionPaintRequest* request;
};

// System commands of the caption buttons.
inline constexpr int SC_MINIMIZE = 0xF020;
inline constexpr int SC_MAXIMIZE = 0xF030;
inline constexpr int SC_CLOSE = 0xF060;
inline constexpr int SC_RESTORE = 0xF120;

// A system command sent to a window. A window that carries it out accepts the event;
// otherwise the sender carries it out with ExecuteSysCommand.
class CSysCommandEvent : public QEvent {
public:
    explicit CSysCommandEvent(int command) : QEvent(EventType()), command(command) {
        setAccepted(false);
    }
    static QEvent::Type EventType();
    int command;
};

class QWidget;
// Minimizes, maximizes, restores or closes the window.
void ExecuteSysCommand(QWidget* window, int command);
// Sends the command to the window, and carries it out when the window did not.
void SendSysCommand(QWidget* window, int command);

// Sent to a window when its frame style changed.
class CStyleChangedEvent : public QEvent {
public:
    CStyleChangedEvent(std::uint32_t oldStyle, std::uint32_t newStyle)
        : QEvent(EventType()), oldStyle(oldStyle), newStyle(newStyle) {}
    static QEvent::Type EventType();
    std::uint32_t oldStyle;
    std::uint32_t newStyle;
};

// A window that draws its own frame: its frame style (frame_geometry.h) and where its
// client area lies in window coordinates.
class CNonClientWindow {
public:
    virtual ~CNonClientWindow() = default;
    virtual std::uint32_t FrameStyle() const = 0;
    virtual QRect ClientRect() const = 0;
};
