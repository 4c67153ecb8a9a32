// A graph's event queue: order, waiting, and the pollable handle.

#include "playback/graph/filter_graph.h"

#include <gtest/gtest.h>
#include <poll.h>

#include <thread>

namespace {

// A timeout of 0 makes poll() answer at once with the present state. The revents test is needed
// because poll() also returns 1 for error conditions.
bool Readable(int fd) {
    pollfd p{fd, POLLIN, 0};
    return poll(&p, 1, 0) == 1 && (p.revents & POLLIN);
}

TEST(MediaEvent, givesPostedEventsInOrderAndIsReadableWhileAnyWait) {
    auto graph = CFilterGraph::Create();
    CMediaEvent* events = graph->MediaEvent();
    int fd = -1;
    ASSERT_EQ(events->GetEventHandle(&fd), S_OK);
    ASSERT_GE(fd, 0);
    EXPECT_FALSE(Readable(fd));

    EXPECT_EQ(events->PostEvent(EC_DVD_DOMAIN_CHANGE, 4, 0), S_OK);
    EXPECT_EQ(events->PostEvent(EC_DVD_ANGLE_CHANGE, 2, 1), S_OK);
    EXPECT_TRUE(Readable(fd));

    int32_t code = 0;
    intptr_t p1 = 0, p2 = 0;
    ASSERT_EQ(events->GetEvent(&code, &p1, &p2, 0), S_OK);
    EXPECT_EQ(code, EC_DVD_DOMAIN_CHANGE);
    EXPECT_EQ(p1, 4);
    EXPECT_EQ(events->FreeEventParams(code, p1, p2), S_OK);
    EXPECT_TRUE(Readable(fd)) << "one event is still queued";
    ASSERT_EQ(events->GetEvent(&code, &p1, &p2, 0), S_OK);
    EXPECT_EQ(code, EC_DVD_ANGLE_CHANGE);
    EXPECT_EQ(p1, 2);
    EXPECT_EQ(p2, 1);
    EXPECT_FALSE(Readable(fd));
    // An empty queue gives the same E_ABORT whether the call does not wait at all or waits 30 ms
    // in vain.
    EXPECT_EQ(events->GetEvent(&code, &p1, &p2, 0), E_ABORT);
    EXPECT_EQ(events->GetEvent(&code, &p1, &p2, 30), E_ABORT);
    EXPECT_EQ(events->GetEvent(nullptr, &p1, &p2, 0), E_POINTER);
}

TEST(MediaEvent, aWaitEndsWithAnEventFromAnotherThread) {
    auto graph = CFilterGraph::Create();
    CMediaEvent* events = graph->MediaEvent();
    // The event may arrive before or during the wait below, and both must end it. That wait is
    // checked with EXPECT, because returning from the test before join() would destroy a joinable
    // thread and terminate the program.
    std::thread poster([events] { events->PostEvent(EC_DVD_TITLE_CHANGE, 3, 0); });
    int32_t code = 0;
    intptr_t p1 = 0, p2 = 0;
    EXPECT_EQ(events->GetEvent(&code, &p1, &p2, 20000), S_OK);
    poster.join();
    EXPECT_EQ(code, EC_DVD_TITLE_CHANGE);
    EXPECT_EQ(p1, 3);
}

// Distinct descriptors alone would not prove separate queues, so an event is also posted to one
// graph and the other's handle must stay unreadable.
TEST(MediaEvent, eachGraphHasAQueueOfItsOwn) {
    auto a = CFilterGraph::Create();
    auto b = CFilterGraph::Create();
    int fa = -1, fb = -1;
    a->MediaEvent()->GetEventHandle(&fa);
    b->MediaEvent()->GetEventHandle(&fb);
    EXPECT_NE(fa, fb);
    a->MediaEvent()->PostEvent(EC_COMPLETE, 0, 0);
    EXPECT_TRUE(Readable(fa));
    EXPECT_FALSE(Readable(fb));
}

}  // namespace
