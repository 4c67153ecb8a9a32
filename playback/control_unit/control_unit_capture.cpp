// Frame capture: the picture on screen written as a BMP file.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>

#include "app/version.h"
#include "playback/control_unit/bmp_file.h"
#include "playback/control_unit/control_unit.h"
#include "playback/control_unit/file_error_text.h"
#include "playback/graph/filter_graph.h"

namespace {

// Writes all of `bytes`; false with errno set on failure.
bool WriteAll(int fd, const char* bytes, size_t count) {
    while (count > 0) {
        const ssize_t n = write(fd, bytes, count);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes += n;
        count -= size_t(n);
    }
    return true;
}

// Creates (or replaces) the file and writes both parts; 0, or the errno of the failure.
int WriteFile(const QString& path, const QByteArray& header, const QByteArray& image) {
    const QByteArray nativePath = QFile::encodeName(path);
    const int fd = open(nativePath.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        return errno;
    int cause = 0;
    if (!WriteAll(fd, header.constData(), size_t(header.size())) ||
        !WriteAll(fd, image.constData(), size_t(image.size())))
        cause = errno;
    if (close(fd) != 0 && cause == 0)
        cause = errno;
    struct stat info {};
    if (cause != 0 && stat(nativePath.constData(), &info) == 0 && S_ISREG(info.st_mode))
        unlink(nativePath.constData());  // no half-written picture is left behind
    return cause;
}

}  // namespace

bool CBmdControlUnit::CaptureFrame(const QString& path) {
    const bool haveWindow = (separateVideoWindow && separateVideoWindow->IsWindow()) ||
                            (mainVideoWindow && mainVideoWindow->IsWindow());
    if (!haveWindow || !graph_)
        return false;
    CBasicVideo* video = graph_->BasicVideo();
    if (!video)
        return false;

    int32_t size = 0;
    HRESULT hr = video->GetCurrentImage(&size, nullptr);
    QByteArray image;
    if (SUCCEEDED(hr) && size > 0) {
        image.resize(size);
        hr = video->GetCurrentImage(&size, reinterpret_cast<uint8_t*>(image.data()));
        if (SUCCEEDED(hr))
            image.truncate(size);
    } else if (SUCCEEDED(hr)) {
        hr = E_UNEXPECTED;  // an empty picture
    }
    std::optional<BmpFileLayout> layout;
    if (SUCCEEDED(hr)) {
        layout = BmpLayoutFor(image);
        if (!layout)
            hr = E_UNEXPECTED;  // what the renderer gave is no bitmap
    }
    if (FAILED(hr)) {
        if (hr == E_UNEXPECTED)
            ShowMessage(691);
        else
            ShowPlainMessage(QStringLiteral("BrenloDVD Capture Failure"), AMGetErrorText(hr));
        return false;
    }

    if (const int cause = WriteFile(path, BmpFileHeader(*layout), image); cause != 0) {
        ShowPlainMessage(GetProductName(), FileErrorText(path, cause));
        return false;
    }
    return true;
}
