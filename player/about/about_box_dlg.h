#pragma once
// The About box: program icon, the two pictures, product name, version line and legal
// notice from the program's version information, and the licence notice.

#include <QDialog>
#include <QString>

class CAboutBoxDlg : public QDialog {
    Q_OBJECT
public:
    // The version line is the full dotted version when Ctrl is held down now.
    explicit CAboutBoxDlg(QWidget* parent = nullptr);
    // The same with the version line's form given.
    CAboutBoxDlg(bool fullVersion, QWidget* parent);

    QString ProductName() const { return productName_; }
    QString VersionLine() const { return versionLine_; }
    QString LegalNotice() const { return legalNotice_; }

private:
    void Build();

    QString productName_;
    QString versionLine_;
    QString legalNotice_;
};
