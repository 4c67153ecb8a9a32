#include "tests/playback/graph/graph_test_support.h"

#include "tests/support/media_fixtures.h"

#include <gtest/gtest.h>

#include <chrono>

namespace graph_test {

std::unique_ptr<CFilterGraph> Rendered(const QString& file, HRESULT* result) {
    std::unique_ptr<CFilterGraph> graph = CFilterGraph::Create();
    EXPECT_TRUE(graph);
    if (!graph)
        return nullptr;
    const HRESULT hr = graph->RenderFile(file);
    if (result)
        *result = hr;
    else
        EXPECT_EQ(hr, S_OK) << file.toStdString() << ": " << AMGetErrorText(hr).toStdString();
    return graph;
}

bool WaitForEvent(CFilterGraph& graph, int32_t code, int timeout_ms, std::vector<Event>* seen) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              until - std::chrono::steady_clock::now())
                              .count();
        if (left <= 0)
            return false;
        Event e{};
        if (graph.MediaEvent()->GetEvent(&e.code, &e.param1, &e.param2,
                                         static_cast<int32_t>(left)) != S_OK)
            return false;
        graph.MediaEvent()->FreeEventParams(e.code, e.param1, e.param2);
        if (seen)
            seen->push_back(e);
        if (e.code == code)
            return true;
    }
}

bool Settle(CFilterGraph& graph, int timeout_ms) {
    OAFilterState state = -1;
    return graph.MediaControl()->GetState(timeout_ms, &state) == S_OK;
}

bool PauseAt(CFilterGraph& graph, double seconds) {
    if (FAILED(graph.MediaPosition()->put_CurrentPosition(seconds)))
        return false;
    if (FAILED(graph.MediaControl()->Pause()))
        return false;
    return Settle(graph);
}

std::vector<uint8_t> CurrentImage(CFilterGraph& graph) {
    CBasicVideo* video = graph.BasicVideo();
    if (!video)
        return {};
    int32_t size = 0;
    if (video->GetCurrentImage(&size, nullptr) != S_OK || size <= 0)
        return {};
    std::vector<uint8_t> dib(static_cast<size_t>(size));
    if (video->GetCurrentImage(&size, dib.data()) != S_OK)
        return {};
    dib.resize(static_cast<size_t>(size));
    return dib;
}

int ShownFrame(CFilterGraph& graph) {
    const std::vector<uint8_t> dib = CurrentImage(graph);
    return media_fixtures::FrameNumberInDib(dib.data(), dib.size());
}

QStringList FilterNames(CFilterGraph& graph) {
    QStringList names;
    for (const auto& f : graph.EnumFilters()) names << f->Name();
    return names;
}

QStringList PinNames(CGraphFilter& filter) {
    QStringList names;
    for (const CGraphPin& pin : filter.EnumPins()) names << pin.Name();
    return names;
}

}  // namespace graph_test
