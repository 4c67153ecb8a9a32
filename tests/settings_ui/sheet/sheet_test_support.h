#pragma once
// Helpers of the settings sheet tests: answering the modal dialogs a click opens,
// reading the settings file as another reader sees it, and screenshots.

#include <QDialog>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>

namespace sheettest {

// Watches for the next shown modal dialog of a class (a class name as the meta-object
// system knows it, e.g. "QMessageBox") and hands it to `act` (which must close it).
// Waiting ends with the object.
class CModalWatcher {
public:
    CModalWatcher(const char* kind, std::function<void(QDialog*)> act);
    ~CModalWatcher();
    bool Seen() const;
    // The text of the message box that was seen (empty for other dialogs).
    QString Text() const;

private:
    struct State;
    std::shared_ptr<State> state_;
};

// The names of every value in the settings file.
QStringList StoredNames();
// Clicks a widget's centre with the left button.
void Click(QWidget* widget);
// Saves a window's picture to $BMD_SCREENSHOT_DIR/<name>.png when that is set.
void Screenshot(QWidget* window, const QString& name);

}  // namespace sheettest
