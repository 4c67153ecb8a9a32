#pragma once
// CBmdGuiPropPage, the "User Interface" page: the current and the alternate jacket from
// the jacket folder, the folder itself, an alternate font for the panel's text fields,
// the window border sizes and the time display. A preview drawn with a real info
// control shows "SAMPLE TEXT" in the chosen jacket's characters or in the chosen font.

#include <QFont>
#include <QString>
#include <functional>
#include <memory>

#include "settings_ui/sheet/sheet_page.h"
#include "settings_ui/sheet/sheet_ports.h"

class QCheckBox;
class QListWidget;
class QPushButton;
class QRadioButton;
class CJacketInfo;
class CSkinStatic;

class CBmdGuiPropPage : public CSheetPage {
    Q_OBJECT
public:
    explicit CBmdGuiPropPage(QWidget* parent = nullptr);
    ~CBmdGuiPropPage() override;

    void SetNotify(const SheetNotify& notify) { notify_ = notify; }
    // The folder chooser (title, start folder; empty when cancelled). The default is
    // the toolkit's folder dialog.
    using FolderBrowser = std::function<QString(QWidget*, const QString&, const QString&)>;
    void SetFolderBrowser(FolderBrowser browser) { browser_ = std::move(browser); }
    using FontChooser = std::function<bool(QWidget*, QFont*)>;
    void SetFontChooser(FontChooser chooser) { chooser_ = std::move(chooser); }

    void OnInitDialog() override;
    void OnSetActive() override;
    void OnOK() override;

    QListWidget* currentJackets = nullptr;
    QListWidget* alternateJackets = nullptr;
    QPushButton* browseFolder = nullptr;
    QCheckBox* useAlternateFont = nullptr;
    QPushButton* chooseFont = nullptr;
    CSkinStatic* preview = nullptr;
    QCheckBox* systemBorders = nullptr;
    QRadioButton* timeOfDay = nullptr;
    QRadioButton* elapsedTime = nullptr;
    QRadioButton* remainingTime = nullptr;

    // The jacket the preview shows (its file or built-in name).
    const QString& PreviewJacket() const { return previewJacket_; }

private:
    enum Changed : unsigned {
        kCurrent = 1u << 0,
        kAlternate = 1u << 1,
        kFont = 1u << 2,
        kUseFont = 1u << 3,
        kBorders = 1u << 4,
        kTimeMode = 1u << 5,
    };
    void Mark(unsigned flag);
    void FillJacketLists();
    void ShowPreview(const QString& entry);
    void UpdatePreviewFont();
    void OnChooseFont();
    void OnBrowse();
    void OnOpenEntry(const QString& entry);
    QString JacketDir() const;

    SheetNotify notify_;
    FolderBrowser browser_;
    FontChooser chooser_;
    std::unique_ptr<CJacketInfo> previewInfo_;
    QString previewJacket_;
    QFont font_;
    unsigned changed_ = 0;
    bool loading_ = false;
};
