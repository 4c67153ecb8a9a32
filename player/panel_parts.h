#pragma once
// The panel's parts that live in libraries of their own, joined to the dialog: the
// accelerator table and the panel's keys, the panel menu, the mixer behind the volume and
// balance sliders and the Volume button, the About box, the web pages and Toggle Jacket.

#include <QObject>
#include <memory>

class CBrenloDVDDlg;
class CPanelKeyFilter;
class CPanelMenu;
class CMixerSliders;
class IMixer;

class CPanelParts : public QObject {
    Q_OBJECT
public:
    // mixer may be null: there is no mixer, and the sound controls stay grey.
    CPanelParts(CBrenloDVDDlg& dialog, std::unique_ptr<IMixer> mixer);
    ~CPanelParts() override;

    // The Menu button, Alt alone and the keyboard's menu keys: the panel menu at the Menu
    // button's centre, with the panel's enabling.
    void ShowPanelMenu();
    CPanelMenu& PanelMenu() const { return *menu_; }
    IMixer* Mixer() const { return mixer_.get(); }

    // The volume and balance sliders from the mixer.
    void SyncVolumeSlider();
    void SyncBalanceSlider();

    // The help book at the topic of the panel control under the pointer (F1), or at its
    // front page; the dialog id of that control, 0 for none.
    void ShowHelp(int controlId);
    int ControlUnderPointer() const;

private:
    void JoinMixer();
    void LaunchVolumeProgram();
    void ShowAbout();
    void ToggleJacket();

    CBrenloDVDDlg& dialog_;
    CPanelKeyFilter* keys_ = nullptr;
    CPanelMenu* menu_ = nullptr;
    std::unique_ptr<IMixer> mixer_;
    std::unique_ptr<CMixerSliders> sliders_;
};
