/*
 * Takes a new password twice and passes it to StoreParentalPassword only when both entries agree.
 * The checks sit in accept(), which OK reaches through the button box, so an Accepted result means
 * that the store reported success.
 */
#include "settings_ui/sheet/change_password_dialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QVBoxLayout>

#include "res/string_table.h"
#include "settings_ui/sheet/parental_password.h"

namespace {
constexpr int kPasswordsDiffer = 678;
}

CChangePasswordDlg::CChangePasswordDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Change Password"));
    newPassword = new QLineEdit(this);
    confirmPassword = new QLineEdit(this);
    for (QLineEdit* edit : {newPassword, confirmPassword}) edit->setEchoMode(QLineEdit::Password);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&New Password:"), newPassword);
    form->addRow(QStringLiteral("Con&firm New Password:"), confirmPassword);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

void CChangePasswordDlg::accept() {
    // The comparison is exact: case and blanks count. Two empty fields are equal and go on to the
    // store.
    if (newPassword->text() != confirmPassword->text()) {
        QMessageBox::warning(this, windowTitle(), LoadString(kPasswordsDiffer));
        // Returning without the base call keeps the dialog open, with both entries still in place.
        return;
    }
    // A failed store also leaves the dialog open, so OK can be pressed again.
    if (!StoreParentalPassword(newPassword->text())) {
        QMessageBox::warning(this, windowTitle(),
                             tr("The password could not be stored. It is unchanged."));
        return;
    }
    QDialog::accept();
}
