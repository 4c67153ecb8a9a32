// The sheet beside a control unit that plays a file: playback goes on while it is
// open, the filter list is the graph's, and a new scan rate reaches the control unit
// at once.

#include <gtest/gtest.h>

#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QTest>

#include "app/settings/setting_names.h"
#include "app/settings/settings_store.h"
#include "playback/element_props/graph_filters.h"
#include "playback/graph/filter_graph.h"
#include "settings_ui/sheet/general_page.h"
#include "settings_ui/sheet/property_sheet.h"
#include "tests/playback/control_unit/cu_test_support.h"
#include "tests/settings_ui/sheet/sheet_test_support.h"
#include "tests/support/test_environment.h"

namespace {

// Plays a media file in a control unit, opens the sheet beside it and checks that each sees the
// other. The unit's graph supplies the filter names the sheet must list, and its position must
// keep advancing while the sheet is open. A scan rate set in the sheet must then come back as one
// event without ending the scan.
int64_t PositionMs(CBmdControlUnit& unit) {
    return unit.GetPosition();
}

}  // namespace

TEST(SheetBesidePlayback, playbackGoesOnTheFiltersAreTheGraphsAndTheScanRateReachesTheUnit) {
    test_env::ClearSettings();
    cu_test::ControlUnitRig rig;
    ASSERT_TRUE(rig.OpenAndWait(cu_test::MediaFile("ps_mpeg2_ac3.mpg"), false));
    rig.Bind();
    CBmdControlUnit& unit = rig.Unit();
    unit.Play();
    // Declared before the sheet, which gets only a raw pointer to it, so the sheet is destroyed
    // first.
    auto filters = MakeGraphFilters(unit.Graph());

    CBmdPropertySheet sheet;
    sheet.SetRequests({&CBmdControlUnit::VideoWindowRequest, &unit});
    sheet.SetGraphFilters(filters.get());
    sheet.OnPropertiesCommand(false, false);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));

    // The graph's filters by name, in its order.
    CDisplayProp* page = sheet.GeneralPage();
    QStringList shown;
    for (int i = 0; i < page->filterList->count(); ++i) shown << page->filterList->item(i)->text();
    QStringList inGraph;
    for (const auto& filter : unit.Graph()->EnumFilters()) inGraph << filter->Name();
    ASSERT_FALSE(inGraph.isEmpty());
    EXPECT_EQ(shown, inGraph);
    EXPECT_TRUE(page->filterList->isEnabled());

    // Measured with the sheet already open: from 2000 ms, say, the position must reach 2500.
    const int64_t before = PositionMs(unit);
    EXPECT_TRUE(cu_test::PumpUntil([&] { return PositionMs(unit) >= before + 500; }))
        << "playback goes on while the sheet is open";

    unit.FastForward();
    ASSERT_TRUE(unit.scanning);
    // Drops the events of opening, playing and scanning, so the count below covers only what OK
    // causes.
    rig.events.clear();
    page->scanRate->setFocus();
    QTest::keyClick(page->scanRate, Qt::Key_PageUp);
    sheettest::Click(sheet.OkButton());
    EXPECT_EQ(ReadSettingInt(settings::kScanRate.name, -1), 35);
    EXPECT_EQ(rig.Count(EV_SCAN_RATE_CHANGED), 1u);
    EXPECT_TRUE(unit.scanning);
    EXPECT_TRUE(unit.IsRunning());
}
