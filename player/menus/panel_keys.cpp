/*
 * Filters key events for the whole application and acts on those sent to widgets in the panel's
 * window. Returning true consumes an event, and returning false lets it go on to its widget. The
 * Alt key needs memory between events: altAlone_ is armed by its press, cleared by other input and
 * read at its release.
 */
#include "player/menus/panel_keys.h"

#include "player/menus/accelerators.h"

#include <QApplication>
#include <QKeyEvent>

CPanelKeyFilter::CPanelKeyFilter(QWidget* panel, Handlers handlers)
    : QObject(panel), panel_(panel), handlers_(std::move(handlers)) {
    qApp->installEventFilter(this);
}

CPanelKeyFilter::~CPanelKeyFilter() {
    // The application object may already be gone when the panel is destroyed late.
    if (qApp)
        qApp->removeEventFilter(this);
}

bool CPanelKeyFilter::InPanelWindow(QObject* watched) const {
    // Qt sends keys to window objects that are not widgets too; this test also makes the cast
    // below valid.
    if (!panel_ || !watched->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    return widget->window() == panel_->window();
}

bool CPanelKeyFilter::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    // Tested before the window check, so a click in any of the application's windows keeps the
    // following Alt release from opening the menu.
    if (type == QEvent::MouseButtonPress) {
        altAlone_ = false;
        return false;
    }
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease)
        return false;
    if (!InPanelWindow(watched))
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const bool press = type == QEvent::KeyPress;

    if (key->key() == Qt::Key_Alt) {
        // Auto-repeat must not arm the flag again: after Alt+X with Alt still held, the release
        // would otherwise open the menu.
        if (press && !key->isAutoRepeat())
            // Whether the press carries Alt itself differs between window systems; any
            // other modifier held makes it no menu key.
            altAlone_ = (key->modifiers() & ~(Qt::AltModifier | Qt::KeypadModifier)) == 0;
        if (!press && altAlone_) {
            altAlone_ = false;
            if (handlers_.showPanelMenu)
                handlers_.showPanelMenu();
            return true;
        }
        return false;
    }
    if (press)
        altAlone_ = false;

    if (key->key() == Qt::Key_Escape)
        return true;
    if (!press)
        return false;
    if (const int command = AcceleratorCommand(*key)) {
        if (handlers_.command)
            handlers_.command(command);
        return true;
    }
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    // Without a contextHelp handler F1 is not consumed and goes on to the widget.
    if (key->key() == Qt::Key_F1 && mods == Qt::NoModifier && handlers_.contextHelp) {
        handlers_.contextHelp();
        return true;
    }
    if ((key->key() == Qt::Key_Menu || key->key() == Qt::Key_F10) && mods == Qt::NoModifier) {
        if (handlers_.showPanelMenu)
            handlers_.showPanelMenu();
        return true;
    }
    return false;
}
