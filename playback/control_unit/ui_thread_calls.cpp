#include "playback/control_unit/ui_thread_calls.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>
#include <QThread>
#include <atomic>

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

}  // namespace ui_thread
