/*
 * Fills a filter registry with the built-in filters by pairing each name constant with the address
 * of its factory function. No filter is built here: the registry receives only the function that
 * can make one.
 */
#include "playback/graph/builtin_filters.h"

#include "playback/graph/filter_registry.h"

namespace bmd::graph_internal {

void RegisterBuiltinFilters(CFilterRegistry& registry) {
    registry.Register(QString::fromLatin1(kFileSourceFilterName), &MakeFileSourceFilter);
    registry.Register(QString::fromLatin1(kSplitterFilterName), &MakeSplitterFilter);
    registry.Register(QString::fromLatin1(kVidSubDecoderFilterName), &MakeVidSubDecoderFilter);
    registry.Register(QString::fromLatin1(kVideoRendererFilterName), &MakeVideoRendererFilter);
    registry.Register(QString::fromLatin1(kAudioDecoderFilterName), &MakeAudioDecoderFilter);
    registry.Register(QString::fromLatin1(kAudioRendererFilterName), &MakeAudioRendererFilter);
}

}  // namespace bmd::graph_internal
