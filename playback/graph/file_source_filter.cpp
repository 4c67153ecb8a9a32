// "File Source (Async.)": reads a file; one output pin "Output".

#include "playback/graph/bin_helpers.h"
#include "playback/graph/builtin_filters.h"
#include "playback/graph/file_source.h"
#include "playback/graph/filter_registry.h"
#include "playback/graph/graph_filter.h"
#include "playback/graph/local_media_path.h"

#include <QUrl>

namespace bmd::graph_internal {

namespace {

class CFileSource final : public CGraphFilter, public CFileSourceFilter {
public:
    CFileSource(bmd::gst::ElementHandle bin, bmd::gst::ElementHandle src)
        : CGraphFilter(QString::fromLatin1(kFileSourceFilterName), std::move(bin)),
          src_(std::move(src)) {}

    HRESULT Load(const QString& path) override {
        QString local = path;
        if (path.startsWith(QLatin1String("file:")))
            local = QUrl(path).toLocalFile();
        file_ = path;
        const HRESULT hr = CheckLocalMediaPath(local);
        // What cannot be read is never given to the source: opening a named pipe would
        // wait for a writer.
        g_object_set(src_.get(), "location", SUCCEEDED(hr) ? local.toUtf8().constData() : "",
                     nullptr);
        return hr;
    }
    QString CurFile() const override { return file_; }

private:
    bmd::gst::ElementHandle src_;
    QString file_;
};

}  // namespace

std::shared_ptr<CGraphFilter> MakeFileSourceFilter() {
    bmd::gst::ElementHandle bin = MakeBin();
    bmd::gst::ElementHandle src = bmd::gst::MakeElement("filesrc");
    if (!bin || !src || !AddAndLink(bin.get(), {src.get()}))
        return nullptr;
    AddGhostPad(bin.get(), "Output", StaticPad(src.get(), "src").get());
    return std::make_shared<CFileSource>(std::move(bin), std::move(src));
}

}  // namespace bmd::graph_internal
