// The filter list of the General Playback page and the property dialog of a filter, on
// a playing pipeline: a change made in the dialog reaches the running element and the
// picture.

#include <gst/app/gstappsink.h>
#include <gst/gst.h>
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <chrono>
#include <climits>
#include <optional>

#include "playback/element_props/graph_filters.h"
#include "settings_ui/sheet/element_property_dialog.h"
#include "settings_ui/sheet/general_page.h"
#include "settings_ui/sheet/property_sheet.h"
#include "tests/settings_ui/sheet/sheet_test_support.h"
#include "tests/support/test_environment.h"

namespace {

// A white test picture through a colour balance into an appsink.
class BalancePipeline {
public:
    BalancePipeline() {
        gst_init(nullptr, nullptr);
        GError* error = nullptr;
        // The live source delivers pictures at their frame rate, and the sink keeps two at most
        // and drops older ones, so a pull soon after a property change shows its effect. RGBx
        // fixes four bytes to a pixel, on which the brightness loop depends.
        pipeline_ = gst_parse_launch(
            "videotestsrc name=source pattern=white is-live=true ! "
            "video/x-raw,width=64,height=48,framerate=25/1 ! videobalance name=balance ! "
            "videoconvert ! video/x-raw,format=RGBx ! appsink name=sink max-buffers=2 drop=true "
            "sync=false",
            &error);
        if (error)
            g_error_free(error);
        // The lookup returns a reference of its own, so the destructor releases the sink as well
        // as the pipeline.
        sink_ = gst_bin_get_by_name(GST_BIN(pipeline_), "sink");
        gst_element_set_state(pipeline_, GST_STATE_PLAYING);
    }
    ~BalancePipeline() {
        // GStreamer requires an element to be in the NULL state before its last reference goes;
        // this also stops the streaming threads.
        gst_element_set_state(pipeline_, GST_STATE_NULL);
        gst_object_unref(sink_);
        gst_object_unref(pipeline_);
    }
    GstElement* Pipeline() const { return pipeline_; }
    // Mean brightness of the next picture.
    std::optional<double> NextPictureBrightness() {
        // Waits up to five seconds; a timeout or the end of the stream gives no sample and so no
        // brightness.
        GstSample* sample = gst_app_sink_try_pull_sample(GST_APP_SINK(sink_), 5 * GST_SECOND);
        if (!sample)
            return std::nullopt;
        GstBuffer* buffer = gst_sample_get_buffer(sample);
        GstMapInfo map;
        double sum = 0;
        gsize count = 0;
        if (gst_buffer_map(buffer, &map, GST_MAP_READ)) {
            // Averages red, green and blue and skips the fourth, unused byte. The condition i + 3
            // < size keeps an incomplete last pixel from being read; 64 x 48 pixels make 12288
            // bytes and a count of 3072.
            for (gsize i = 0; i + 3 < map.size; i += 4, ++count)
                sum += (map.data[i] + map.data[i + 1] + map.data[i + 2]) / 3.0;
            gst_buffer_unmap(buffer, &map);
        }
        gst_sample_unref(sample);
        // Without a single pixel, as when mapping failed, the result is empty instead of a
        // division by zero.
        return count ? std::optional<double>(sum / double(count)) : std::nullopt;
    }
    // Waits until a picture is darker than `limit`; the last brightness seen.
    double WaitForDarkerThan(double limit) {
        // Pictures already queued when a property changes are still bright, so one pull is not
        // enough. The ten seconds are checked between pulls, and a last pull can add its own wait
        // of up to five.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        double last = -1;
        while (std::chrono::steady_clock::now() < end) {
            if (auto b = NextPictureBrightness()) {
                last = *b;
                if (last < limit)
                    break;
            }
        }
        return last;
    }

private:
    GstElement* pipeline_ = nullptr;
    GstElement* sink_ = nullptr;
};

class FilterProperties : public ::testing::Test {
protected:
    void SetUp() override { test_env::ClearSettings(); }
    void TearDown() override {
        if (sheet_.IsOpen())
            sheet_.reject();
    }
    void Open(IGraphFilters* filters) {
        sheet_.SetGraphFilters(filters);
        sheet_.Create();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet_));
        page_ = sheet_.GeneralPage();
    }
    // Selects by a real mouse click. An item view receives its mouse events on the viewport, and
    // visualItemRect is in the viewport's coordinates, so both have to be used together. The name
    // must match exactly one entry.
    void SelectFilter(const QString& name) {
        const auto items = page_->filterList->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << name.toStdString();
        QTest::mouseClick(page_->filterList->viewport(), Qt::LeftButton, Qt::NoModifier,
                          page_->filterList->visualItemRect(items[0]).center());
    }
    CBmdPropertySheet sheet_;
    CDisplayProp* page_ = nullptr;
};

}  // namespace

TEST_F(FilterProperties, aChangeInTheDialogReachesThePlayingElementAndThePicture) {
    BalancePipeline pipeline;
    auto filters = MakeBinFilters(pipeline.Pipeline());
    ASSERT_NO_FATAL_FAILURE(Open(filters.get()));
    // The bright picture beforehand is the reference: only a change after it can explain the dark
    // one at the end.
    const auto white = pipeline.NextPictureBrightness();
    ASSERT_TRUE(white.has_value());
    EXPECT_GT(*white, 200.0);

    QStringList names;
    for (int i = 0; i < page_->filterList->count(); ++i)
        names << page_->filterList->item(i)->text();
    EXPECT_EQ(names.first(), QStringLiteral("source")) << "in the order of the graph";
    EXPECT_TRUE(names.contains(QStringLiteral("balance")));
    // No filter is selected yet, so there is nothing whose properties could be opened.
    EXPECT_FALSE(page_->filterProperties->isEnabled());
    ASSERT_NO_FATAL_FAILURE(SelectFilter(QStringLiteral("balance")));
    ASSERT_TRUE(page_->filterProperties->isEnabled());

    // The watcher has to exist before the button is clicked, because its function operates the
    // modal dialog while that dialog is shown.
    sheettest::CModalWatcher dialog("CElementPropertyDialog", [](QDialog* shown) {
        auto* properties = static_cast<CElementPropertyDialog*>(shown);
        auto* brightness = qobject_cast<QDoubleSpinBox*>(properties->Editor("brightness"));
        ASSERT_NE(brightness, nullptr);
        EXPECT_EQ(brightness->minimum(), -1.0);
        EXPECT_EQ(brightness->maximum(), 1.0);
        brightness->setFocus();
        // Ctrl+A selects the present text so that the typed -1 replaces it instead of being added
        // to it. The value is also the lowest the editor allows.
        QTest::keyClick(brightness, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(brightness, QStringLiteral("-1"));
        auto* name = properties->Editor("name");
        ASSERT_NE(name, nullptr);
        EXPECT_FALSE(name->isEnabled()) << "the graph finds its filters by name";
        auto* ok = properties->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
        sheettest::Screenshot(properties, QStringLiteral("filter_properties"));
        sheettest::Click(ok);
    });
    sheettest::Click(page_->filterProperties);
    ASSERT_TRUE(dialog.Seen());

    gdouble brightness = 0;
    // The value is read from the element itself, not from the dialog. The lookup adds a reference,
    // which is given back after the reading.
    GstElement* balance = gst_bin_get_by_name(GST_BIN(pipeline.Pipeline()), "balance");
    g_object_get(balance, "brightness", &brightness, nullptr);
    gst_object_unref(balance);
    EXPECT_DOUBLE_EQ(brightness, -1.0);
    EXPECT_LT(pipeline.WaitForDarkerThan(40.0), 40.0) << "the picture went dark";
}

TEST_F(FilterProperties, eachKindOfPropertyGetsItsEditorWithinItsRange) {
    BalancePipeline pipeline;
    auto filters = MakeBinFilters(pipeline.Pipeline());
    // The dialog is never shown here; its editors exist once it is constructed. A qobject_cast
    // gives null for another widget type, so each null check also proves the kind of editor: a
    // drop-down for an enumeration, a check box for a boolean, a spin box for an integer.
    CElementPropertyDialog dialog(filters.get(), QStringLiteral("source"));
    auto* pattern = qobject_cast<QComboBox*>(dialog.Editor("pattern"));
    ASSERT_NE(pattern, nullptr);
    EXPECT_EQ(pattern->currentText(), QStringLiteral("white"));
    EXPECT_TRUE(pattern->isEnabled());
    auto* live = qobject_cast<QCheckBox*>(dialog.Editor("is-live"));
    ASSERT_NE(live, nullptr);
    EXPECT_TRUE(live->isChecked());
    auto* buffers = qobject_cast<QSpinBox*>(dialog.Editor("num-buffers"));
    ASSERT_NE(buffers, nullptr);
    // The limits are those the element declares for the property, where -1 means no limit on the
    // number of buffers.
    EXPECT_EQ(buffers->minimum(), -1);
    EXPECT_EQ(buffers->maximum(), INT_MAX);
    EXPECT_EQ(dialog.Editor("no-such-property"), nullptr);
}

TEST_F(FilterProperties, valuesOutsideAPropertysRangeOrOfTheWrongKindAreRefused) {
    BalancePipeline pipeline;
    auto filters = MakeBinFilters(pipeline.Pipeline());
    // Each refusal has another cause: a value above the maximum of 1.0, an unknown property, an
    // unknown element, a name that must not change, and a number outside the enumeration. The
    // accepted contrast is then read back through the property list.
    EXPECT_FALSE(filters->SetProperty("balance", "brightness", 5.0));
    EXPECT_FALSE(filters->SetProperty("balance", "no-such-property", 0.5));
    EXPECT_FALSE(filters->SetProperty("nobody", "brightness", 0.5));
    EXPECT_FALSE(filters->SetProperty("balance", "name", QStringLiteral("renamed")));
    EXPECT_FALSE(filters->SetProperty("source", "pattern", 100000));
    EXPECT_TRUE(filters->SetProperty("balance", "contrast", 1.5));
    for (const ElementProperty& p : filters->Properties("balance")) {
        if (p.name == QLatin1String("contrast")) {
            EXPECT_DOUBLE_EQ(p.value.toDouble(), 1.5);
        }
    }
}

TEST_F(FilterProperties, aFilterWithoutChangeablePropertiesLeavesPropertiesDisabled) {
    // No BalancePipeline is made in this test, so GStreamer has to be initialised here before
    // elements are created.
    gst_init(nullptr, nullptr);
    GstElement* bin = gst_bin_new("holder");
    // The bin takes over the new elements, so releasing the bin at the end releases them too.
    gst_bin_add(GST_BIN(bin), gst_element_factory_make("qtdemux", "demuxer"));
    gst_bin_add(GST_BIN(bin), gst_element_factory_make("videobalance", "balance"));
    auto filters = MakeBinFilters(bin);
    ASSERT_NO_FATAL_FAILURE(Open(filters.get()));
    ASSERT_NO_FATAL_FAILURE(SelectFilter(QStringLiteral("demuxer")));
    EXPECT_FALSE(page_->filterProperties->isEnabled());
    ASSERT_NO_FATAL_FAILURE(SelectFilter(QStringLiteral("balance")));
    EXPECT_TRUE(page_->filterProperties->isEnabled());
    // The sheet still refers to filters of this bin, so it is closed before the bin is released.
    sheet_.reject();
    gst_object_unref(bin);
}
