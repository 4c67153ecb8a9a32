/*
 * Fills a fixed-size modal dialog with three texts fetched once at construction, plus the licence
 * notice. The one-argument constructor only reads the Ctrl key and hands over to the other, which
 * stores the texts and then calls Build to create the child widgets. Positions are given in dialog
 * units and turned into pixels from the dialog's own font, so the layout grows with that font
 * while the pictures keep their pixel size.
 */
#include "player/about/about_box_dlg.h"

#include "app/version.h"
#include "player/about/about_texts.h"

#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

namespace {

// Control ids of the box, as object names for tests and accessibility.
constexpr int IDC_PRODUCT_NAME = 1215;
constexpr int IDC_VERSION_LINE = 1214;
constexpr int IDC_LEGAL_NOTICE = 1216;
// The panel's IDC_CAPTURE is 1151 too; the two do not clash because this constant is local to the
// file and only names a label.
constexpr int IDC_LICENCE_TEXT = 1151;

QString ControlName(int id) {
    return QStringLiteral("control%1").arg(id);
}

}  // namespace

CAboutBoxDlg::CAboutBoxDlg(QWidget* parent)
    : CAboutBoxDlg(QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier),
                   parent) {}

CAboutBoxDlg::CAboutBoxDlg(bool fullVersion, QWidget* parent) : QDialog(parent) {
    // The three texts must be stored before Build runs, since it reads them for the caption, the
    // labels and the tooltip.
    productName_ = GetProductName();
    legalNotice_ = GetLegalCopyright();
    versionLine_ = AboutVersionLine(GetFileVersion(), fullVersion);
    Build();
}

void CAboutBoxDlg::Build() {
    setWindowTitle(AboutCaption(productName_));
    setModal(true);
    const DialogUnits du = DialogUnits::Of(fontMetrics());
    setFixedSize(du.ToPixels(0, 0, 253, 133).size());

    auto* frame = new QFrame(this);  // etched frame
    frame->setFrameStyle(QFrame::Box | QFrame::Sunken);
    frame->setGeometry(du.ToPixels(7, 7, 184, 69));

    auto* icon = new QLabel(this);
    const QRect iconRect = du.ToPixels(130, 20, 20, 20);
    icon->setPixmap(QIcon(":/icons/128-32.png").pixmap(32, 32));
    // Only the corner is scaled with the font; the label stays 32 by 32 pixels to match the pixmap
    // asked for.
    icon->setGeometry(iconRect.x(), iconRect.y(), 32, 32);

    // A picture control takes its bitmap's own size at its top-left corner.
    const auto picture = [this](const QString& resource, QRect place) {
        auto* label = new QLabel(this);
        const QPixmap pixmap(resource);
        // When the resource does not load, the label keeps the size of `place` instead of
        // shrinking to nothing.
        label->setPixmap(pixmap);
        label->setGeometry(QRect(place.topLeft(), pixmap.isNull() ? place.size() : pixmap.size()));
    };
    picture(":/bitmaps/502.BMP", du.ToPixels(11, 10, 81, 62));
    picture(":/bitmaps/507.BMP", du.ToPixels(197, 24, 49, 51));

    const auto text = [this](int id, const QString& content, QRect place, bool centred) {
        auto* label = new QLabel(content, this);
        label->setObjectName(ControlName(id));
        label->setTextFormat(Qt::PlainText);
        label->setGeometry(place);
        if (centred)
            label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        else
            label->setWordWrap(true);
        return label;
    };
    text(IDC_PRODUCT_NAME, productName_, du.ToPixels(95, 43, 93, 8), true);
    text(IDC_VERSION_LINE, versionLine_, du.ToPixels(95, 53, 93, 8), true);
    QLabel* legal = text(IDC_LEGAL_NOTICE, legalNotice_, du.ToPixels(95, 63, 93, 8), true);
    if (legal->fontMetrics().horizontalAdvance(legalNotice_) > legal->width()) {
        // A notice longer than its line takes two smaller lines, down to the frame's edge.
        QFont smaller = legal->font();
        smaller.setPointSizeF(smaller.pointSizeF() * 0.8);
        legal->setFont(smaller);
        legal->setWordWrap(true);
        // Starts one unit higher than the single line did and ends at 62 + 14 = 76, which is the
        // frame's bottom, 7 + 69.
        legal->setGeometry(du.ToPixels(95, 62, 93, 14));
    }
    // Set in both cases, so the whole notice can be read even where two lines cut it off.
    legal->setToolTip(legalNotice_);

    auto* group = new QGroupBox(this);
    group->setGeometry(du.ToPixels(7, 79, 239, 46));
    text(IDC_LICENCE_TEXT, AboutLicenceText(), du.ToPixels(18, 87, 216, 36), false)->raise();

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(ControlName(1));
    ok->setGeometry(du.ToPixels(197, 7, 49, 14));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}
