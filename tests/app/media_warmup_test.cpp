/*
 * Checks when the warm-up initialises GStreamer and loads plugins: not before a first paint, soon
 * after one, and by itself if none comes. GStreamer's state belongs to the process, so the first
 * test can only pass where nothing has initialised it before.
 */
#include "app/media_warmup.h"

#include <gst/gst.h>
#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>

namespace {

bool PluginLoaded(const char* name) {
    // The registry may only be asked once GStreamer is initialised.
    if (!gst_is_initialized())
        return false;
    GstPlugin* plugin = gst_registry_find_plugin(gst_registry_get(), name);
    if (!plugin)
        return false;
    const bool loaded = gst_plugin_is_loaded(plugin);
    // The lookup returned a reference that the caller owns.
    gst_object_unref(plugin);
    return loaded;
}

TEST(MediaWarmUp, waitsForTheFirstPaintBeforeLoadingAnything) {
    CMediaWarmUp warmUp;
    warmUp.StartAfterFirstPaint();
    QTest::qWait(300);  // well inside the time after which it starts anyway
    EXPECT_FALSE(gst_is_initialized());
}

TEST(MediaWarmUp, loadsTheFirstOpensPluginsOnceAWindowIsPainted) {
    CMediaWarmUp warmUp;
    warmUp.StartAfterFirstPaint();
    QWidget window;
    window.resize(120, 80);
    window.show();
    QTRY_VERIFY_WITH_TIMEOUT(PluginLoaded("coreelements") && PluginLoaded("playback"), 30000);
}

TEST(MediaWarmUp, startsByItselfWhenNothingIsPainted) {
    CMediaWarmUp warmUp;
    warmUp.StartAfterFirstPaint();
    QTRY_VERIFY_WITH_TIMEOUT(PluginLoaded("playback"), 30000);
}

}  // namespace
