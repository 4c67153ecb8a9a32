#pragma once
// The filters every process has registered, and how each is made.

#include <memory>

class CFilterRegistry;
class CGraphFilter;

namespace bmd::graph_internal {

void RegisterBuiltinFilters(CFilterRegistry& registry);

std::shared_ptr<CGraphFilter> MakeFileSourceFilter();
std::shared_ptr<CGraphFilter> MakeSplitterFilter();
std::shared_ptr<CGraphFilter> MakeVidSubDecoderFilter();
std::shared_ptr<CGraphFilter> MakeAudioDecoderFilter();
std::shared_ptr<CGraphFilter> MakeVideoRendererFilter();
std::shared_ptr<CGraphFilter> MakeAudioRendererFilter();

}  // namespace bmd::graph_internal
