#include "playback/control_unit/ui_thread_calls.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMetaObject>
#include <QObject>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <thread>

namespace ui_thread {

namespace {

// The receivers live on the user-interface thread. Sent calls have a receiver of
// their own so that ServiceSentCalls() can run them without the posted ones.
struct Receivers {
    QObject sent;
    QObject posted;
    std::atomic<int> waiting{0};  // workers inside Send()
    Receivers() {
        QThread* ui = QCoreApplication::instance()->thread();
        sent.moveToThread(ui);
        posted.moveToThread(ui);
    }
};

Receivers& TheReceivers() {
    // Created on first use, on whichever thread; both objects are moved to the
    // user-interface thread. It lives until the process ends.
    static Receivers* receivers = new Receivers;
    return *receivers;
}

}  // namespace

bool IsUiThread() {
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

void Send(std::function<void()> call) {
    if (IsUiThread() || !QCoreApplication::instance()) {
        call();
        return;
    }
    Receivers& receivers = TheReceivers();
    ++receivers.waiting;
    QMetaObject::invokeMethod(&receivers.sent, std::move(call), Qt::BlockingQueuedConnection);
    --receivers.waiting;
}

int SentCallsWaiting() {
    return TheReceivers().waiting;
}

void Post(std::function<void()> call) {
    if (!QCoreApplication::instance()) {
        call();
        return;
    }
    QMetaObject::invokeMethod(&TheReceivers().posted, std::move(call), Qt::QueuedConnection);
}

void ServiceSentCalls() {
    if (IsUiThread())
        QCoreApplication::sendPostedEvents(&TheReceivers().sent, QEvent::MetaCall);
}

bool WaitKeepingWindowsDrawn(const std::function<bool()>& over,
                             std::chrono::steady_clock::time_point until) {
    constexpr std::chrono::milliseconds kLook{10};
    if (!IsUiThread()) {
        while (!over() && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(kLook);
        return over();
    }
    if (over())
        return true;
    QEventLoop loop;
    QTimer look;
    look.setInterval(kLook);
    QObject::connect(&look, &QTimer::timeout, &loop, [&] {
        if (over() || std::chrono::steady_clock::now() >= until)
            loop.quit();
    });
    look.start();
    loop.exec(QEventLoop::ExcludeUserInputEvents | QEventLoop::ExcludeSocketNotifiers);
    return over();
}

}  // namespace ui_thread
