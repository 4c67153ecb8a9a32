#pragma once
// A page of the settings sheet. The sheet calls OnInitDialog the first time the page is
// shown in an opening of the sheet, OnSetActive every time it becomes the current page,
// and OnOK / OnCancel when the sheet closes with OK or Cancel (OnOK also for Apply) on
// every page shown in that opening. A page that changed something says so with
// SetModified, which enables the sheet's Apply button.

#include <QString>
#include <QWidget>

class CSheetPage : public QWidget {
    Q_OBJECT
public:
    explicit CSheetPage(const QString& title, QWidget* parent = nullptr)
        : QWidget(parent), title_(title) {}

    const QString& Title() const { return title_; }

    virtual void OnInitDialog() {}
    virtual void OnSetActive() {}
    virtual void OnKillActive() {}
    virtual void OnOK() {}
    virtual void OnCancel() {}

    // Whether the page was shown since the sheet opened (its "window exists").
    bool IsCreated() const { return created_; }
    void SetCreated(bool created) { created_ = created; }

signals:
    void Modified();

protected:
    void SetModified() { emit Modified(); }

private:
    QString title_;
    bool created_ = false;
};
