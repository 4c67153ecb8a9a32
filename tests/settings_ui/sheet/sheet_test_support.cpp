/*
 * Lets a test answer a modal dialog that a click opens, and offers small tools for clicking,
 * listing stored keys and saving pictures. A watcher must exist before the click: a dialog that
 * runs its own event loop holds up the test, while the watcher's timer still fires inside that
 * loop. Watcher and timer callback share one state object, and the first match ends the polling.
 */
#include "tests/settings_ui/sheet/sheet_test_support.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QMessageBox>
#include <QPointer>
#include <QRadioButton>
#include <QScreen>
#include <QSettings>
#include <QTest>
#include <QTimer>
#include <algorithm>

#include "tests/support/test_environment.h"

namespace sheettest {

struct CModalWatcher::State {
    const char* kind = nullptr;
    std::function<void(QDialog*)> act;
    QTimer timer;
    bool seen = false;
    QString text;
};

CModalWatcher::CModalWatcher(const char* kind, std::function<void(QDialog*)> act)
    : state_(std::make_shared<State>()) {
    state_->kind = kind;
    state_->act = std::move(act);
    state_->timer.setInterval(20);
    // The timer lives inside the state, so a strong pointer in its callback would keep the state
    // alive for ever.
    std::weak_ptr<State> weak = state_;
    QObject::connect(&state_->timer, &QTimer::timeout, [weak] {
        auto state = weak.lock();
        if (!state || state->seen)
            return;
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible() || !dialog->inherits(state->kind))
            return;
        // Set before act runs, since act may spin an event loop. The text is also read first,
        // because act closes the box.
        state->seen = true;
        state->timer.stop();
        if (auto* box = qobject_cast<QMessageBox*>(dialog))
            state->text = box->text();
        state->act(dialog);
    });
    state_->timer.start();
}

CModalWatcher::~CModalWatcher() {
    state_->timer.stop();
}

bool CModalWatcher::Seen() const {
    return state_->seen;
}

QString CModalWatcher::Text() const {
    return state_->text;
}

QStringList StoredNames() {
    QSettings raw(test_env::SettingsFile(), QSettings::IniFormat);
    QStringList names = raw.allKeys();
    names.sort();
    return names;
}

void Click(QWidget* widget) {
    // Check boxes and radio buttons take clicks on their box and label only, which sit
    // at the left of a stretched button.
    QPoint at = widget->rect().center();
    // In a box 300 wide the centre is x = 149, so the click lands at 8; one 10 wide keeps its
    // centre, 4.
    if (qobject_cast<QCheckBox*>(widget) || qobject_cast<QRadioButton*>(widget))
        at.setX(std::min(8, at.x()));
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, at);
}

void Screenshot(QWidget* window, const QString& name) {
    const QString folder = qEnvironmentVariable("BMD_SCREENSHOT_DIR");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    window->grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

}  // namespace sheettest
