#pragma once
// The panel window's keys, looked at before any widget sees them: accelerator keys become
// commands; Alt pressed and released alone, F10 and the keyboard's menu key open the
// panel menu; Escape does nothing anywhere on the panel. Other keys go on as usual.

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>

class CPanelKeyFilter : public QObject {
    Q_OBJECT
public:
    struct Handlers {
        std::function<void(int command)> command;  // an accelerator's command
        std::function<void()> showPanelMenu;
        std::function<void()> contextHelp;  // F1
    };

    // Watches the keys of panel's window (the panel and every widget in its window) from
    // the application's event filter; the panel owns the filter.
    CPanelKeyFilter(QWidget* panel, Handlers handlers);
    ~CPanelKeyFilter() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool InPanelWindow(QObject* watched) const;

    QPointer<QWidget> panel_;
    Handlers handlers_;
    bool altAlone_ = false;  // Alt is down and nothing else happened since
};
