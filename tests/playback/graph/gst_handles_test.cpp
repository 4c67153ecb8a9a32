// The owning handles: each holds exactly one reference, taken the way its constructor says.

#include "playback/graph/gst_handles.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

using bmd::gst::CapsHandle;
using bmd::gst::ElementHandle;

int Refs(GstElement* e) {
    return static_cast<int>(GST_OBJECT_REFCOUNT_VALUE(e));
}

TEST(GstHandles, theNamedConstructorsTakeTheRightReference) {
    bmd::gst::EnsureInitialized();
    // A new element is floating: sinking it makes the handle its only owner.
    GstElement* raw = gst_element_factory_make("identity", nullptr);
    ASSERT_TRUE(g_object_is_floating(raw));
    {
        ElementHandle sunk = ElementHandle::SinkFloating(raw);
        EXPECT_FALSE(g_object_is_floating(raw));
        EXPECT_EQ(Refs(raw), 1);
        {
            // Lent pointer: a reference of its own, given back at the end.
            ElementHandle lent = ElementHandle::Retain(raw);
            EXPECT_EQ(Refs(raw), 2);
        }
        EXPECT_EQ(Refs(raw), 1);
        // A reference handed over: adopted as it is.
        ElementHandle adopted = ElementHandle::Adopt(GST_ELEMENT(gst_object_ref(raw)));
        EXPECT_EQ(Refs(raw), 2);
    }
    // MakeElement gives an owned, sunk element.
    ElementHandle made = bmd::gst::MakeElement("identity");
    ASSERT_TRUE(made);
    EXPECT_FALSE(g_object_is_floating(made.get()));
    EXPECT_EQ(Refs(made.get()), 1);
    EXPECT_FALSE(bmd::gst::MakeElement("no-such-factory-here"));
}

TEST(GstHandles, copiesShareAndMovesHandOver) {
    ElementHandle a = bmd::gst::MakeElement("identity");
    GstElement* e = a.get();
    ElementHandle b = a;
    EXPECT_EQ(Refs(e), 2);
    EXPECT_EQ(a, b);
    ElementHandle c = std::move(a);
    EXPECT_FALSE(a);
    EXPECT_EQ(Refs(e), 2);
    c.reset();
    EXPECT_EQ(Refs(e), 1);
    GstElement* given = b.release();
    EXPECT_FALSE(b);
    EXPECT_EQ(Refs(given), 1);
    gst_object_unref(given);
}

TEST(GstHandles, miniObjectsAreCountedToo) {
    bmd::gst::EnsureInitialized();
    CapsHandle caps = CapsHandle::Adopt(gst_caps_from_string("video/x-raw"));
    EXPECT_EQ(GST_MINI_OBJECT_REFCOUNT_VALUE(caps.get()), 1);
    {
        CapsHandle copy = caps;
        EXPECT_EQ(GST_MINI_OBJECT_REFCOUNT_VALUE(caps.get()), 2);
        CapsHandle retained = CapsHandle::Retain(caps.get());
        EXPECT_EQ(GST_MINI_OBJECT_REFCOUNT_VALUE(caps.get()), 3);
    }
    EXPECT_EQ(GST_MINI_OBJECT_REFCOUNT_VALUE(caps.get()), 1);
}

}  // namespace
