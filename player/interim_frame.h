#pragma once
// A plain stand-in for the frame window and the two video windows, used until those
// join the build: a top-level window with the video area above the panel (view mode 12)
// or the panel alone (13), and a plain top-level separate video window. Each video
// window keeps the picture fitted to its area with the picture's aspect ratio.

#include <QWidget>
#include <memory>

#include "playback/control_unit/player_events.h"
#include "player/player_frame.h"

class CInterimVideoWindow : public QWidget, public IVideoWindowPort {
    Q_OBJECT
public:
    CInterimVideoWindow(QWidget* parent, int viewMode);

    intptr_t WindowCommand(int32_t command, intptr_t a, intptr_t b) override;
    bool IsWindow() const override { return true; }
    uintptr_t NativeWindowId() override { return uintptr_t(winId()); }
    void SetNativeRect(const VideoRect& rect) override { native_ = rect; }
    void ShowWindow(bool show) override;
    void EnableWindow(bool enable) override { setEnabled(enable); }
    void SetCaption(const QString& caption) override { setWindowTitle(caption); }

    void SetRequestEntry(IPlayerFrame::RequestEntry entry) { request_ = std::move(entry); }
    // The size the area wants for the picture at the present zoom.
    QSize WantedSize() const;
    // Places the picture in the area again.
    void FitPicture();

    std::function<void(QSize)> onZoom;  // the embedded window asks its frame to resize
    std::function<void(bool)> onShow;   // the embedded window is shown by its frame
    std::function<void(const QMimeData*)> onDrop;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    int viewMode_;
    VideoRect native_;
    double zoom_ = 1.0;
    IPlayerFrame::RequestEntry request_;
};

class CInterimFrame : public QWidget, public IPlayerFrame {
    Q_OBJECT
public:
    CInterimFrame();
    ~CInterimFrame() override;

    QWidget* Window() override { return this; }
    void AdoptPanel(QWidget* panel) override;
    void SetFrameMode(int viewMode) override;
    void SetTitle(const QString& title) override { setWindowTitle(title); }
    void FitToContent(const VideoRect& rect) override;
    QSize GetVideoAreaSize() override;
    void PlacePanel() override;
    void MaximizeForVideo() override { showMaximized(); }
    void ResizeForVideo(const QRect& rect) override;
    void RefreshSize() override { PlacePanel(); }
    void ApplyJacketToFrame(const CJacketInfo*) override { PlacePanel(); }
    QRect NormalRect() override {
        return normalGeometry().isValid() ? normalGeometry() : geometry();
    }
    IVideoWindowPort* EmbeddedVideo() override { return video_; }
    IVideoWindowPort* SeparateVideo() override { return separate_.get(); }
    void SetRequestEntry(RequestEntry entry) override;
    void SetDropHandler(std::function<void(const QMimeData*)> handler) override;
    void SetCloseHandler(std::function<void()> handler) override { onClose_ = std::move(handler); }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void SizeForVideo(QSize video);
    void Layout();
    bool VideoShown() const { return mode_ == VIEW_EMBEDDED && videoOn_; }

    QWidget* panel_ = nullptr;
    CInterimVideoWindow* video_ = nullptr;
    std::unique_ptr<CInterimVideoWindow> separate_;
    int mode_ = VIEW_SEPARATE;
    bool videoOn_ = false;
    std::function<void()> onClose_;
    std::function<void(const QMimeData*)> onDrop_;
};
