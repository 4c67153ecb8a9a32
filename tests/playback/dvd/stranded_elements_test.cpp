// An element left in PAUSED while its graph rests in PLAYING (a sink whose lost state the
// busy bin ignored) is set playing; nothing else is touched.

#include <gtest/gtest.h>

#include <gst/gst.h>

#include "playback/dvd/stranded_elements.h"

namespace {

// Builds a small live pipeline with one sink fed by the source and one left unlinked, both inside
// a nested bin, and checks what ResumeStrandedElements does to it. Each test brings the pipeline
// to a settled state, puts part of it in PAUSED by hand, makes the call from one element and reads
// the states back.
struct Graph {
    Graph() {
        gst_init(nullptr, nullptr);
        pipeline = gst_pipeline_new(nullptr);
        inner = gst_bin_new(nullptr);
        source = gst_element_factory_make("fakesrc", nullptr);
        sink = gst_element_factory_make("fakesink", nullptr);
        other = gst_element_factory_make("fakesink", nullptr);
        g_object_set(source, "is-live", TRUE, nullptr);
        g_object_set(sink, "async", FALSE, nullptr);
        // Nothing is linked to this sink, so with async on it would wait for a first buffer that
        // never comes and hold up the pipeline's change to PAUSED.
        g_object_set(other, "async", FALSE, nullptr);
        gst_bin_add_many(GST_BIN(inner), sink, other, nullptr);
        gst_bin_add_many(GST_BIN(pipeline), source, inner, nullptr);
        // The two elements have different parents, so the link goes through a ghost pad on the
        // inner bin; both must already be in the pipeline.
        gst_element_link(source, sink);
    }
    ~Graph() {
        gst_element_set_state(pipeline, GST_STATE_NULL);
        gst_object_unref(pipeline);
    }
    static GstState StateOf(GstElement* element) {
        GstState state = GST_STATE_VOID_PENDING;
        // Waits at most one second for a pending change; the result is ignored, so a timeout shows
        // up as an unexpected state.
        gst_element_get_state(element, &state, nullptr, GST_SECOND);
        return state;
    }
    GstElement* pipeline;
    GstElement* inner;
    GstElement* source;
    GstElement* sink;
    GstElement* other;
};

TEST(StrandedElements, aPausedElementOfAPlayingGraphPlaysAgainWithItsBin) {
    Graph g;
    ASSERT_NE(gst_element_set_state(g.pipeline, GST_STATE_PLAYING), GST_STATE_CHANGE_FAILURE);
    ASSERT_EQ(Graph::StateOf(g.pipeline), GST_STATE_PLAYING);
    // What a flush that met the bin's own change leaves: the sink (and its bin) in PAUSED.
    gst_element_set_state(g.inner, GST_STATE_PAUSED);
    ASSERT_EQ(Graph::StateOf(g.sink), GST_STATE_PAUSED);
    // The call starts from the source, which is outside the paused bin.
    dvd::ResumeStrandedElements(g.source);
    EXPECT_EQ(Graph::StateOf(g.inner), GST_STATE_PLAYING);
    EXPECT_EQ(Graph::StateOf(g.sink), GST_STATE_PLAYING);
    EXPECT_EQ(Graph::StateOf(g.other), GST_STATE_PLAYING);
}

TEST(StrandedElements, aPausedGraphAndAnElementKeptApartStayAsTheyAre) {
    Graph g;
    ASSERT_NE(gst_element_set_state(g.pipeline, GST_STATE_PAUSED), GST_STATE_CHANGE_FAILURE);
    ASSERT_EQ(Graph::StateOf(g.pipeline), GST_STATE_PAUSED);
    dvd::ResumeStrandedElements(g.sink);
    EXPECT_EQ(Graph::StateOf(g.sink), GST_STATE_PAUSED) << "the whole graph is paused";

    ASSERT_NE(gst_element_set_state(g.pipeline, GST_STATE_PLAYING), GST_STATE_CHANGE_FAILURE);
    ASSERT_EQ(Graph::StateOf(g.pipeline), GST_STATE_PLAYING);
    // A locked element no longer follows its bin's state changes, which marks its PAUSED state as
    // deliberate.
    gst_element_set_locked_state(g.other, TRUE);
    gst_element_set_state(g.other, GST_STATE_PAUSED);
    dvd::ResumeStrandedElements(g.sink);
    EXPECT_EQ(Graph::StateOf(g.other), GST_STATE_PAUSED) << "its owner keeps its state";
}

}  // namespace
