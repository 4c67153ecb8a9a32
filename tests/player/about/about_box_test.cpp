/*
 * Checks the about box in two layers: the functions that build its texts and scale its measures,
 * tested without a window, and then the dialog itself. The dialog tests show the box, wait until
 * it is exposed and find its parts by object names of the form "control" plus an id.
 */
#include "app/version.h"
#include "player/about/about_box_dlg.h"
#include "player/about/about_texts.h"

#include <gtest/gtest.h>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <cstdlib>

namespace {

// The short form keeps the first three parts of the number. A text without that many, such as "7",
// leaves the version empty.
TEST(AboutTexts, theVersionLineIsShortUnlessCtrlIsHeld) {
    EXPECT_EQ(AboutVersionLine("3.1.4.15", false), "Version 3.1.4");
    EXPECT_EQ(AboutVersionLine("3.1.4.15", true), "Version 3.1.4.15");
    EXPECT_EQ(AboutVersionLine("", false), "Version ");
    EXPECT_EQ(AboutVersionLine("", true), "Version ");
    EXPECT_EQ(AboutVersionLine("7", false), "Version ");
}

TEST(AboutTexts, theCaptionNamesTheProduct) {
    EXPECT_EQ(AboutCaption("BrenloDVD Player"), "About BrenloDVD Player");
    EXPECT_EQ(AboutCaption(""), "About ");
}

// Widths scale by 6 / 4 and heights by 13 / 8, rounded to the nearest pixel: 253 gives 379.5, so
// 380, and 133 gives 216.125, so 216.
TEST(AboutTexts, dialogUnitsScaleByTheFontsCharacterSize) {
    const DialogUnits du{6, 13};
    EXPECT_EQ(du.ToPixels(0, 0, 253, 133), QRect(0, 0, 380, 216));
    EXPECT_EQ(du.ToPixels(4, 8, 4, 8), QRect(6, 13, 6, 13));
}

// Gives nullptr when no label has that id.
QLabel* Control(const QDialog& box, int id) {
    return box.findChild<QLabel*>(QString("control%1").arg(id));
}

TEST(AboutBox, showsTheProgramsVersionInformation) {
    CAboutBoxDlg box(false, nullptr);
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    EXPECT_EQ(box.windowTitle(), "About " + GetProductName());
    EXPECT_EQ(Control(box, 1215)->text(), GetProductName());
    EXPECT_EQ(Control(box, 1216)->text(), GetLegalCopyright());
    EXPECT_EQ(Control(box, 1214)->text(), AboutVersionLine(GetFileVersion(), false));
    EXPECT_FALSE(Control(box, 1151)->text().isEmpty());
    EXPECT_FALSE(GetProductName().isEmpty());

    // BMD_ABOUT_SCREENSHOT=file.png keeps a picture of the box to look at.
    if (const char* file = std::getenv("BMD_ABOUT_SCREENSHOT"))
        box.grab().save(QString::fromLocal8Bit(file));

    // The first argument selects the full version line, which can be read without showing the box.
    CAboutBoxDlg full(true, nullptr);
    EXPECT_EQ(full.VersionLine(), "Version " + GetFileVersion());
}

TEST(AboutBox, theArrangementKeepsItsPlacesInDialogUnits) {
    CAboutBoxDlg box(false, nullptr);
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    // The expected places come from the box's own font, so the test holds for any font size.
    const DialogUnits du = DialogUnits::Of(box.fontMetrics());
    EXPECT_EQ(box.size(), du.ToPixels(0, 0, 253, 133).size());
    EXPECT_EQ(Control(box, 1215)->geometry(), du.ToPixels(95, 43, 93, 8));
    EXPECT_EQ(Control(box, 1151)->geometry(), du.ToPixels(18, 87, 216, 36));
    auto* ok = box.findChild<QPushButton*>("control1");
    ASSERT_NE(ok, nullptr);
    EXPECT_TRUE(ok->isDefault());
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_FALSE(box.isVisible());
    EXPECT_EQ(box.result(), QDialog::Accepted);
}

}  // namespace
