#pragma once
// The settings sheet as the panel uses it: created modeless on the first Properties
// command and kept, its pages rebuilt from the page bits, its requests going to the
// control unit and its notifications to the panel.

#include "player/player_services.h"

#include <QPointer>

#include <functional>
#include <memory>

class CBmdPropertySheet;
class IDvdSheetSource;
class IGraphFilters;
class QWidget;

class CSettingsSheetLink : public ISettingsSheetHost {
public:
    // `owner` is the window the sheet belongs to; `screenSaverApply` makes changed
    // screen-saver settings take effect.
    CSettingsSheetLink(QWidget* owner, std::function<void()> screenSaverApply);
    ~CSettingsSheetLink() override;

    bool Exists() const override;
    void Open(uint32_t pageSelection, CBmdControlUnit* unit, BmdNotifyCallback callback,
              void* context) override;
    void UpdatePageSelection(uint32_t pageSelection) override;
    void ShowStatusText(const QString& text) override;
    void Destroy() override;

    CBmdPropertySheet* Sheet() const;

private:
    void Connect(CBmdControlUnit* unit);

    QWidget* owner_;
    std::function<void()> screenSaverApply_;
    QPointer<CBmdPropertySheet> sheet_;
    std::unique_ptr<IGraphFilters> filters_;
    std::unique_ptr<IDvdSheetSource> dvd_;
};
