/*
 * Builds a fixed note with two check boxes and acts on them only when OK is pressed. Until then
 * ticking a box has no effect outside the dialog.
 */
#include "settings_ui/dialogs/performance_note_dlg.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

#include "app/settings/setting_names.h"
#include "app/settings/settings_store.h"

CPerformanceNoteDlg::CPerformanceNoteDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("BrenloDVD Player Note"));
    auto* layout = new QVBoxLayout(this);
    auto paragraph = [this, layout](const char* text) {
        auto* label = new QLabel(QString::fromLatin1(text), this);
        label->setWordWrap(true);
        label->setMinimumWidth(380);
        layout->addWidget(label);
    };
    paragraph(
        "How smoothly DVDs and media files play depends on this computer's hardware: its "
        "processor, its graphics card and its DVD drive.");
    paragraph(
        "If playback stutters or the picture is slow to appear, updating the graphics and "
        "sound drivers often helps.");
    help_ = new QCheckBox(
        QStringLiteral("Review the \"Increasing Playback Performance\" Help topic."), this);
    doNotShow_ = new QCheckBox(QStringLiteral("Do not show this message again."), this);
    layout->addWidget(help_);
    layout->addWidget(doNotShow_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
}

// Escape goes through reject() instead, so neither box is acted on then.
void CPerformanceNoteDlg::accept() {
    // Calling an empty std::function throws, so a ticked box without a handler is passed over.
    if (help_->isChecked() && openHelpTopic)
        openHelpTopic(kHelpContext);
    // An unticked box writes nothing and leaves the stored value as it was.
    if (doNotShow_->isChecked())
        WriteSettingInt(settings::kDisplayHWWarning.name, 0);
    // The base call ends the dialog with the Accepted result.
    QDialog::accept();
}
