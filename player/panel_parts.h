#pragma once
// The panel's parts that live in libraries of their own, joined to the dialog: the
// accelerator table and the panel's keys (more join as they are hooked up).

#include <QObject>
#include <memory>

class CBrenloDVDDlg;
class CPanelKeyFilter;

class CPanelParts : public QObject {
    Q_OBJECT
public:
    explicit CPanelParts(CBrenloDVDDlg& dialog);
    ~CPanelParts() override;

    void ShowPanelMenu();

private:
    CBrenloDVDDlg& dialog_;
    CPanelKeyFilter* keys_ = nullptr;
};
