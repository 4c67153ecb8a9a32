#pragma once
// The Open Stream dialog: an editable list of stream addresses, Open and Cancel.

#include <QDialog>
#include <QString>

class QComboBox;

class COpenStreamDlg : public QDialog {
    Q_OBJECT
public:
    explicit COpenStreamDlg(QWidget* parent = nullptr);
    // The address chosen, as typed.
    QString Address() const;
    void SetAddress(const QString& text);
    QComboBox* AddressBox() const { return box_; }

    // The preset entry: the maker's own stream scheme with a multicast group and port.
    static QString PresetAddress();

private:
    QComboBox* box_;
};
