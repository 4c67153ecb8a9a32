// The panel's jacket: loading the current jacket with its fallbacks, binding every panel
// control to its jacket record and sizing the panel to the jacket's background.

#include <QDir>

#include "app/settings/setting_names.h"
#include "app/settings/settings_store.h"
#include "jacket/controls/log_font.h"
#include "jacket/controls/skin_button.h"
#include "jacket/controls/skin_slider.h"
#include "jacket/controls/skin_static.h"
#include "player/brenlo_dvd_dlg.h"
#include "player/panel_controls.h"
#include "res/player_string_ids.h"
#include "res/string_table.h"

// Loads the chosen jacket, or a built-in one, and dresses the whole panel with it. ApplyJacket
// runs at start-up and again on EV_JACKET_CHANGED, so it allows for a frame that does not exist
// yet and for a disc that is playing. It resizes the panel and binds the controls only after a
// jacket has loaded, and lays the user's font over the result last. Button, Slider and Field
// search the same tables by control id and serve the other panel methods.
bool CBrenloDVDDlg::ApplyJacket() {
    const QString folder = ReadSettingString(settings::kJacketDir.name, QString());
    QString name = ReadSettingString(settings::kCurrentJacket.name, QString());
    QString fallback = QString::fromLatin1(kAdvancedJacketResource);
    // The two built-in jackets are stored under their display names. Clearing the name leaves the
    // path empty, so the resource is loaded and no file is looked for.
    if (name == LoadString(IDS_DEFAULT_ADVANCED_JACKET)) {
        name.clear();
    } else if (name == LoadString(IDS_DEFAULT_BASIC_JACKET)) {
        name.clear();
        fallback = QString::fromLatin1(kBasicJacketResource);
    }
    const QString path = name.isEmpty() ? QString() : QDir(folder).filePath(name);

    jacket_.SetUseSystemMetrics(
        ReadSettingInt(settings::kUseSystemMetrics.name, settings::kUseSystemMetrics.defaultInt));
    const QString loaded = jacket_.LoadJacket(nullptr, path, fallback);
    if (loaded.isEmpty()) {
        Message(IDS_NO_JACKET);
        return false;
    }
    // The fallback's name coming back for a non-empty path means the file failed. The advanced
    // name is the right one to store, since the basic fallback is chosen only with an empty path.
    if (!path.isEmpty() && loaded == fallback) {
        WriteSettingString(settings::kCurrentJacket.name, LoadString(IDS_DEFAULT_ADVANCED_JACKET));
        Message(IDS_JACKET_FELL_BACK, QDir::toNativeSeparators(path));
    }

    panelBitmap_ = jacket_.GetBackgroundPanelBitmap();
    // One pixel less than the bitmap each way, but at least 1: a 401 by 121 bitmap gives a 400 by
    // 120 panel.
    panelSize_ =
        QSize(std::max(1, panelBitmap_.width() - 1), std::max(1, panelBitmap_.height() - 1));
    setFixedSize(panelSize_);

    // Control i belongs to table row i, the order in which CreateControls made them.
    for (size_t i = 0; i < kPanelButtons.size(); ++i)
        buttons_[i]->ApplyJacketControl(&jacket_, kPanelButtons[i].jacketId);
    for (size_t i = 0; i < kPanelSliders.size(); ++i)
        sliders_[i]->ApplyJacketControl(&jacket_, kPanelSliders[i].jacketId);
    for (size_t i = 0; i < kPanelFields.size(); ++i)
        fields_[i]->ApplyJacketControl(&jacket_, kPanelFields[i].jacketId);
    if (frame_)
        frame_->ApplyJacketToFrame(&jacket_);
    Button(IDC_SEEK_BACK)->SetAutoRepeat(true);
    Button(IDC_SEEK_FORWARD)->SetAutoRepeat(true);
    Slider(IDC_POSITION_SLIDER)->SetLineSize(1);
    RefreshDvdTexts(true);
    for (CSkinButton* button : buttons_) button->ShowWindow(true);
    for (CSkinSlider* slider : sliders_) slider->ShowWindow(true);
    for (CSkinStatic* field : fields_) field->ShowWindow(true);
    ApplyEnableMask();

    if (frame_)
        frame_->PlacePanel();
    // The user's font instead of the jacket's glyphs. A missing or damaged font record
    // leaves the glyphs.
    if (ReadSettingInt(settings::kUseSystemFont.name, settings::kUseSystemFont.defaultInt) != 0) {
        if (const std::optional<QFont> font = ReadFontSetting(settings::kSystemFont.name))
            for (CSkinStatic* field : fields_)
                field->SetTextFont(nullptr, nullptr, &*font, kTextFontProcessFont);
    }
    for (CSkinStatic* field : fields_) field->Relayout();
    update();
    emit jacketApplied();
    return true;
}

// Gives null for an id that is not in the table; callers that use the result directly depend on
// the id being there.
CSkinButton* CBrenloDVDDlg::Button(int controlId) const {
    for (size_t i = 0; i < kPanelButtons.size(); ++i)
        if (kPanelButtons[i].controlId == controlId)
            return buttons_[i];
    return nullptr;
}

CSkinSlider* CBrenloDVDDlg::Slider(int controlId) const {
    for (size_t i = 0; i < kPanelSliders.size(); ++i)
        if (kPanelSliders[i].controlId == controlId)
            return sliders_[i];
    return nullptr;
}

CSkinStatic* CBrenloDVDDlg::Field(int controlId) const {
    for (size_t i = 0; i < kPanelFields.size(); ++i)
        if (kPanelFields[i].controlId == controlId)
            return fields_[i];
    return nullptr;
}
