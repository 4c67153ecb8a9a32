#pragma once
// The panel's parts that live in libraries of their own, joined to the dialog: the
// accelerator table and the panel's keys, the panel menu (more join as they are hooked up).

#include <QObject>
#include <memory>

class CBrenloDVDDlg;
class CPanelKeyFilter;
class CPanelMenu;

class CPanelParts : public QObject {
    Q_OBJECT
public:
    explicit CPanelParts(CBrenloDVDDlg& dialog);
    ~CPanelParts() override;

    // The Menu button, Alt alone and the keyboard's menu keys: the panel menu at the Menu
    // button's centre, with the panel's enabling.
    void ShowPanelMenu();
    CPanelMenu& PanelMenu() const { return *menu_; }

private:
    CBrenloDVDDlg& dialog_;
    CPanelKeyFilter* keys_ = nullptr;
    CPanelMenu* menu_ = nullptr;
};
