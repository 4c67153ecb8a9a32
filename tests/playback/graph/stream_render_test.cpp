// Generic rendering of media addressed by URL: file:// and http:// streams from a small
// HTTP server in the test process.

#include "playback/graph/filter_graph.h"
#include "tests/playback/graph/graph_test_support.h"
#include "tests/support/media_fixtures.h"

#include <gst/gst.h>
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QHostAddress>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QUdpSocket>
#include <QUrl>
#include <memory>

namespace {

// Serves one file over HTTP/1.1, with byte ranges, from a thread of its own.
class FileServer {
public:
    // Reads the whole file into memory, then sets the server up on its thread. When the
    // constructor returns, the port is known and Url can be used.
    explicit FileServer(const QString& path) {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        data_ = file.readAll();
        // The thread must be running before the blocking call below, which waits for its event
        // loop to carry out the function.
        thread_.start();
        server_ = new QTcpServer;
        // An object can be moved only from the thread it lives in, and only without a parent. From
        // here on the server is touched just through calls queued to its own thread.
        server_->moveToThread(&thread_);
        // The constructor blocks until the function has run, so port_ is written before another
        // thread reads it.
        QMetaObject::invokeMethod(
            server_,
            [this] {
                // Port 0 lets the system pick a free one, which serverPort then tells.
                server_->listen(QHostAddress::LocalHost, 0);
                port_ = server_->serverPort();
                // With server_ as the context, the function runs on the server's thread. One
                // signal may stand for several waiting connections, hence the loop.
                QObject::connect(server_, &QTcpServer::newConnection, server_, [this] {
                    while (QTcpSocket* socket = server_->nextPendingConnection()) Serve(socket);
                });
            },
            Qt::BlockingQueuedConnection);
    }
    ~FileServer() {
        // The server has to be deleted on its own thread while the event loop still runs; its
        // remaining sockets are its children and go with it.
        QMetaObject::invokeMethod(
            server_, [this] { delete server_; }, Qt::BlockingQueuedConnection);
        thread_.quit();
        // A QThread must not be destroyed while it is running, so the destructor waits for the
        // loop to end.
        thread_.wait();
    }
    // Serve does not look at the path of a request, so the name only shapes the URL.
    QString Url(const char* name) const {
        return QStringLiteral("http://127.0.0.1:%1/%2").arg(port_).arg(QLatin1String(name));
    }

private:
    // Answers one request on a connection and then closes it. The functions connected here run on
    // the server's thread, as the socket lives there.
    void Serve(QTcpSocket* socket) {
        // Shared with the function below, so the collected bytes live as long as the connection to
        // the signal does.
        auto request = std::make_shared<QByteArray>();
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, request] {
            request->append(socket->readAll());
            // A request may arrive in pieces; nothing is answered before the blank line that ends
            // its headers.
            if (!request->contains("\r\n\r\n"))
                return;
            qsizetype from = 0;
            const auto range = QRegularExpression(QStringLiteral("Range: bytes=(\\d+)-"),
                                                  QRegularExpression::CaseInsensitiveOption)
                                   .match(QString::fromLatin1(*request));
            // The start is held to the size of the file, so the length sent cannot become
            // negative. For 5000 bytes and a start of 1000, the answer is 4000 bytes long, with
            // the range 1000-4999/5000.
            if (range.hasMatch())
                from = std::min<qsizetype>(range.captured(1).toLongLong(), data_.size());
            QByteArray head =
                range.hasMatch() ? "HTTP/1.1 206 Partial Content\r\n" : "HTTP/1.1 200 OK\r\n";
            head += "Content-Type: video/mpeg\r\nAccept-Ranges: bytes\r\nConnection: close\r\n";
            head += "Content-Length: " + QByteArray::number(data_.size() - from) + "\r\n";
            if (range.hasMatch())
                head += "Content-Range: bytes " + QByteArray::number(from) + "-" +
                        QByteArray::number(data_.size() - 1) + "/" +
                        QByteArray::number(data_.size()) + "\r\n";
            socket->write(head + "\r\n");
            socket->write(data_.mid(from));
            // Qt closes the socket only after the pending data has been written, so the body is
            // not cut off.
            socket->disconnectFromHost();
            request->clear();
        });
    }

    // Filled before the thread starts and only read afterwards, so it needs no lock.
    QByteArray data_;
    QThread thread_;
    QTcpServer* server_ = nullptr;
    quint16 port_ = 0;
};

TEST(StreamRender, aFileUrlRendersLikeItsPath) {
    const QString url = QUrl::fromLocalFile(media_fixtures::MpegPsMpeg2Mpa()).toString();
    auto graph = graph_test::Rendered(url);
    ASSERT_TRUE(graph);
    EXPECT_TRUE(graph->BasicVideo());
    EXPECT_TRUE(graph->BasicAudio());
    ASSERT_TRUE(graph_test::PauseAt(*graph, 1.0));
    // The picture at 1.0 s is frame 25, the same as for a graph rendered from a path.
    EXPECT_EQ(graph_test::ShownFrame(*graph), 25);
}

TEST(StreamRender, anHttpStreamPlaysToItsEnd) {
    // Declared before the graph, so it goes on serving until the graph is gone.
    FileServer server(media_fixtures::MpegPsMpeg2Mpa());
    auto graph = graph_test::Rendered(server.Url("clip.mpg"));
    ASSERT_TRUE(graph);
    ASSERT_TRUE(graph->BasicVideo());
    EXPECT_TRUE(graph->BasicAudio());
    int32_t w = 0, h = 0;
    ASSERT_EQ(graph->BasicVideo()->GetVideoSize(&w, &h), S_OK);
    EXPECT_EQ(w, 352);
    EXPECT_EQ(h, 288);
    ASSERT_EQ(graph->MediaControl()->Run(), S_OK);
    EXPECT_TRUE(graph_test::WaitForEvent(*graph, EC_COMPLETE));
}

// A live MPEG transport stream (MPEG-2 video and layer II audio) sent to a local UDP
// port by a pipeline of the test, for as long as the sender lives.
class UdpSender {
public:
    explicit UdpSender(int port) {
        bmd::gst::EnsureInitialized();
        // Both branches end in the muxer called mux. The queue in each gives it a thread of its
        // own, so the muxer can wait for one stream without holding up the other. The live sources
        // produce data at the pace of the clock.
        const std::string description =
            "videotestsrc is-live=true ! "
            "video/x-raw,format=I420,width=160,height=128,framerate=25/1 ! "
            "mpeg2enc ! mpegvideoparse ! queue ! mux. "
            "audiotestsrc is-live=true ! audio/x-raw,rate=48000,channels=2 ! avenc_mp2 ! "
            "mpegaudioparse ! queue ! mux. "
            "mpegtsmux name=mux alignment=7 ! udpsink host=127.0.0.1 port=" +
            std::to_string(port);
        GError* error = nullptr;
        pipeline_ = gst_parse_launch(description.c_str(), &error);
        // gst_parse_launch can set an error and still return a pipeline, so the pipeline decides
        // and the error is cleared in either case.
        EXPECT_TRUE(pipeline_) << (error ? error->message : "");
        g_clear_error(&error);
        if (pipeline_)
            gst_element_set_state(pipeline_, GST_STATE_PLAYING);
    }
    ~UdpSender() {
        if (!pipeline_)
            return;
        // An element has to be in the NULL state before its last reference is dropped.
        gst_element_set_state(pipeline_, GST_STATE_NULL);
        gst_object_unref(pipeline_);
    }

private:
    GstElement* pipeline_ = nullptr;
};

TEST(StreamRender, aLiveUdpStreamRendersAndShowsPictures) {
    quint16 port = 0;
    {
        QUdpSocket probe;
        // Binding to port 0 finds a free port; the probe closes at the end of the block, which
        // leaves the port to the graph.
        probe.bind(QHostAddress::LocalHost, 0);
        port = probe.localPort();
    }
    // Sending starts before the graph is rendered, so there are packets from which its streams can
    // be found.
    UdpSender sender(port);
    HRESULT hr = E_UNEXPECTED;
    auto graph = graph_test::Rendered(QStringLiteral("udp://127.0.0.1:%1").arg(port), &hr);
    ASSERT_TRUE(graph);
    ASSERT_EQ(hr, S_OK) << AMGetErrorText(hr).toStdString();
    ASSERT_TRUE(graph->BasicVideo());
    EXPECT_TRUE(graph->BasicAudio());
    ASSERT_EQ(graph->MediaControl()->Run(), S_OK);
    // A live stream on a busy machine may take long to settle: what matters is the first
    // picture, waited for with a deadline that holds on a slow two-core machine.
    std::vector<uint8_t> dib;
    QElapsedTimer waited;
    waited.start();
    // An empty image means that no picture has come yet. The loop asks every 20 ms and gives up
    // after 90 seconds.
    while (dib.empty() && waited.elapsed() < 90000) {
        QThread::msleep(20);
        dib = graph_test::CurrentImage(*graph);
    }
    // A 40-byte bitmap header and three bytes a pixel: 40 + 61440 = 61480. A row is 480 bytes,
    // already a multiple of four, so no padding is added.
    ASSERT_EQ(dib.size(), 40u + 160u * 128u * 3u);
    // The pictures come while the pipeline is running (its state change may still be
    // finishing: a live pipeline waits for its latency).
    OAFilterState state = -1;
    // VFW_S_STATE_INTERMEDIATE passes too, as the change to running may still be under way.
    EXPECT_TRUE(SUCCEEDED(graph->MediaControl()->GetState(0, &state)));
    EXPECT_EQ(state, State_Running);
    int32_t w = 0, h = 0;
    ASSERT_EQ(graph->BasicVideo()->GetVideoSize(&w, &h), S_OK);
    EXPECT_EQ(w, 160);
    EXPECT_EQ(h, 128);
    // A live stream has no length to seek in; stopping is still clean.
    EXPECT_EQ(graph->MediaControl()->Stop(), S_OK);
}

TEST(StreamRender, anAddressNobodyAnswersFails) {
    quint16 port = 0;
    {
        QTcpServer probe;
        // The port was free a moment ago and its listener is gone after the block, so a connection
        // to it finds no server.
        probe.listen(QHostAddress::LocalHost, 0);
        port = probe.serverPort();
    }
    // Starts as a success, so a result that is never written fails the check.
    HRESULT hr = S_OK;
    auto graph =
        graph_test::Rendered(QStringLiteral("http://127.0.0.1:%1/clip.mpg").arg(port), &hr);
    ASSERT_TRUE(graph);
    EXPECT_EQ(hr, VFW_E_CANNOT_LOAD_SOURCE_FILTER) << AMGetErrorText(hr).toStdString();
    // The failed render must leave no filters in the graph, the source included.
    EXPECT_TRUE(graph->EnumFilters().empty());
}

}  // namespace
