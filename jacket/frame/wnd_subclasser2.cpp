#include "jacket/frame/wnd_subclasser2.h"

#include <QHash>
#include <QObject>

// The shared hook procedure of one window: an event filter that runs the window's chain
// and then tells Qt the event was handled, since the chain ends in the window's own
// event handling.
class HookDispatcher : public QObject {
public:
    HookDispatcher(QWidget* window, CWndSubclasser2* head) : head_(head), window_(window) {
        window->installEventFilter(this);
        connect(window, &QObject::destroyed, this, [this] { OnWindowDestroyed(); });
    }

    CWndSubclasser2* head_ = nullptr;

    static bool DeliverToWindow(QObject* window, QEvent* event) {
        // The window's own handling, past every event filter.
        return window->event(event);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnWindowDestroyed();
    QWidget* window_;
};

namespace {

// The hook chains, by window: the most recently installed hook of each.
QHash<const QWidget*, HookDispatcher*>& Chains() {
    static QHash<const QWidget*, HookDispatcher*> chains;
    return chains;
}

// The event being handled and its window; saved and restored around every dispatch so
// that nested events work.
struct CurrentMessage {
    QObject* window = nullptr;
    QEvent* event = nullptr;
};
thread_local CurrentMessage current;

}  // namespace

bool HookDispatcher::eventFilter(QObject* watched, QEvent* event) {
    if (watched != window_ || !head_)
        return false;
    const CurrentMessage saved = current;
    current = {watched, event};
    head_->WindowProc(event);
    current = saved;
    return true;
}

void HookDispatcher::OnWindowDestroyed() {
    for (CWndSubclasser2* hook = head_; hook;) {
        CWndSubclasser2* next = hook->next_;
        hook->hooked_ = nullptr;
        hook->next_ = nullptr;
        hook = next;
    }
    head_ = nullptr;
    Chains().remove(window_);
    deleteLater();
}

CWndSubclasser2::~CWndSubclasser2() {
    HookWindow(nullptr);
}

bool CWndSubclasser2::HookWindow(QWidget* window) {
    if (hooked_) {
        // Unlink this hook from its window's chain.
        HookDispatcher* dispatcher = Chains().value(hooked_);
        if (dispatcher) {
            if (dispatcher->head_ == this) {
                dispatcher->head_ = next_;
            } else {
                for (CWndSubclasser2* hook = dispatcher->head_; hook; hook = hook->next_) {
                    if (hook->next_ == this) {
                        hook->next_ = next_;
                        break;
                    }
                }
            }
            if (!dispatcher->head_) {
                // The last hook: the window's own handling is all there is again.
                Chains().remove(hooked_);
                hooked_->removeEventFilter(dispatcher);
                delete dispatcher;
            }
        }
        hooked_ = nullptr;
        next_ = nullptr;
    }
    if (!window)
        return true;

    HookDispatcher* dispatcher = Chains().value(window);
    hooked_ = window;
    if (dispatcher) {
        next_ = dispatcher->head_;
        dispatcher->head_ = this;
    } else {
        next_ = nullptr;
        Chains().insert(window, new HookDispatcher(window, this));
    }
    return true;
}

int CWndSubclasser2::HookCount(const QWidget* window) {
    HookDispatcher* dispatcher = Chains().value(window);
    int count = 0;
    for (CWndSubclasser2* hook = dispatcher ? dispatcher->head_ : nullptr; hook; hook = hook->next_)
        ++count;
    return count;
}

bool CWndSubclasser2::WindowProc(QEvent* event) {
    if (next_)
        return next_->WindowProc(event);
    QObject* window = hooked_ ? hooked_ : current.window;
    return window ? HookDispatcher::DeliverToWindow(window, event) : false;
}

bool CWndSubclasser2::Default() {
    if (!current.event)
        return false;
    return CWndSubclasser2::WindowProc(current.event);
}

QEvent* CWndSubclasser2::CurrentEvent() {
    return current.event;
}
