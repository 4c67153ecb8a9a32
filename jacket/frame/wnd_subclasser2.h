#pragma once
// Message hooks on an existing window without deriving from it. Any number of hooks can
// sit on one window; the most recently installed one sees each event first and passes
// it down the chain (WindowProc's default, or Default()), and the last one hands it to
// the window's own event handling. Hooks may be pushed and removed in any order; all
// hooks of a window are removed when the window is destroyed.
//
// One event filter per hooked window stands in for the replaced window procedure.

#include <QEvent>
#include <QPointer>
#include <QWidget>

class CWndSubclasser2 {
public:
    CWndSubclasser2() = default;
    CWndSubclasser2(const CWndSubclasser2&) = delete;
    CWndSubclasser2& operator=(const CWndSubclasser2&) = delete;
    virtual ~CWndSubclasser2();

    // With a window, pushes this hook on the window's chain (after removing it from any
    // chain it is on); with null, removes it. Returns true.
    bool HookWindow(QWidget* window);

    QWidget* HookedWindow() const { return hooked_; }
    bool IsHooked() const { return hooked_ != nullptr; }

    // The number of hooks on a window.
    static int HookCount(const QWidget* window);

protected:
    // Called for every event of the hooked window. The default passes it on down the
    // chain. The result is the event handling's result.
    virtual bool WindowProc(QEvent* event);

    // Passes the event now being handled on down the chain from this hook.
    bool Default();

    // The event now being handled, or null.
    static QEvent* CurrentEvent();

private:
    friend class HookDispatcher;

    QWidget* hooked_ = nullptr;
    CWndSubclasser2* next_ = nullptr;
};
