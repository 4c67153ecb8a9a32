#pragma once
// The registered filters: friendly names with a way to make each. The process has one
// registry; the built-in filters are in it from the first use:
//   "File Source (Async.)"        output "Output"; reads a file (CFileSourceFilter)
//   "BrenloDVD Splitter"          input "Input"; outputs "Video", "SubPicture", "Audio",
//                                 each present once the input is connected and the stream
//                                 has such a part (MPEG program streams, VOB files, MPEG-1
//                                 system streams)
//   "BrenloDVD VidSub Decoder"    inputs "Video", "SubPicture"; output "Output" (MPEG-1/2
//                                 video with DVD subpictures composited)
//   "BrenloDVD Audio Decoder"     input "Input"; output "Output" (AC-3, MPEG audio, LPCM)
//   "Video Renderer"              input "Input"; draws into its window (CVideoWindow)
//   "Default DirectSound Device"  input "Audio Input pin (rendered)"; plays through the
//                                 desktop's sound server, or silently in real time
// Other components register their own filters. Thread-safe.

#include "playback/graph/result_codes.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class CFilterGraph;
class CGraphFilter;

inline constexpr const char* kFileSourceFilterName = "File Source (Async.)";
inline constexpr const char* kSplitterFilterName = "BrenloDVD Splitter";
inline constexpr const char* kVidSubDecoderFilterName = "BrenloDVD VidSub Decoder";
inline constexpr const char* kAudioDecoderFilterName = "BrenloDVD Audio Decoder";
inline constexpr const char* kVideoRendererFilterName = "Video Renderer";
inline constexpr const char* kAudioRendererFilterName = "Default DirectSound Device";

using FilterFactory = std::function<std::shared_ptr<CGraphFilter>()>;

class CFilterRegistry {
public:
    static CFilterRegistry& Instance();

    // Registers (or replaces) the filter of this name.
    void Register(const QString& name, FilterFactory make);
    // A hidden filter stays registered but is neither listed nor made, as if it were not
    // installed (tests use this to take a filter away).
    void SetHidden(const QString& name, bool hidden);
    // The visible names in registration order.
    QStringList Names() const;
    // A new filter of this name, or null when none is registered or it is hidden.
    std::shared_ptr<CGraphFilter> Create(const QString& name) const;

private:
    CFilterRegistry();
    struct Entry;
    struct State;
    std::shared_ptr<State> state_;
};

// Hides a registered filter for the life of the object.
class CScopedHiddenFilter {
public:
    explicit CScopedHiddenFilter(QString name);
    ~CScopedHiddenFilter();
    CScopedHiddenFilter(const CScopedHiddenFilter&) = delete;
    CScopedHiddenFilter& operator=(const CScopedHiddenFilter&) = delete;

private:
    QString name_;
};

// One entry of a graph's registered-filter collection.
class CRegFilterInfo {
public:
    CRegFilterInfo(CFilterGraph* graph, QString name) : graph_(graph), name_(std::move(name)) {}
    const QString& Name() const { return name_; }
    // Makes the filter and adds it to the graph under its registered name; *filter
    // receives it (the graph keeps its own share).
    HRESULT Filter(std::shared_ptr<CGraphFilter>* filter) const;

private:
    CFilterGraph* graph_;
    QString name_;
};
