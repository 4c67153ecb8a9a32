#pragma once
// The "Change Password" dialog of the parental controls: a new password typed twice,
// characters hidden. OK with two different texts says so and stays open; otherwise it
// stores the new password (an empty one means "no password") and closes.

#include <QDialog>

class QLineEdit;

class CChangePasswordDlg : public QDialog {
    Q_OBJECT
public:
    explicit CChangePasswordDlg(QWidget* parent = nullptr);

    QLineEdit* newPassword = nullptr;
    QLineEdit* confirmPassword = nullptr;

    void accept() override;
};
