/*
 * Lays out an editable combo box, filled with one preset address, above Open and Cancel; the
 * caller reads Address() after the dialog has been accepted.
 */
#include "settings_ui/dialogs/open_stream_dlg.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>
#include <QVBoxLayout>

COpenStreamDlg::COpenStreamDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Open Stream..."));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    box_ = new QComboBox(this);
    // The preset is only a starting value: any text may be typed, and nothing here checks its
    // form.
    box_->setEditable(true);
    box_->setMinimumWidth(320);
    box_->addItem(PresetAddress());
    form->addRow(QStringLiteral("Open Stream"), box_);
    layout->addLayout(form);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("Open"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

QString COpenStreamDlg::Address() const {
    // For an editable box this is the text of the edit line, picked or typed. Input of blanks
    // alone gives an empty string.
    return box_->currentText().trimmed();
}

void COpenStreamDlg::SetAddress(const QString& text) {
    // Changes the edit line only; the list keeps its preset entry.
    box_->setEditText(text);
}

QString COpenStreamDlg::PresetAddress() {
    return QStringLiteral("rivulet://239.255.42.42:5004");
}
