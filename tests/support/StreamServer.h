#pragma once
#include <QByteArray>
#include <QUrl>
#include <memory>

// One generated reply of StreamServer: `size` bytes of filler, never held whole by the server.
struct StreamReply {
    qint64 size = 0;
    // Sent in chunked transfer encoding, so without a Content-Length.
    bool chunked = false;
    // Above zero: the body goes out `dripBytes` at a time with this pause before each piece.
    int dripIntervalMs = 0;
    int dripBytes = 1;
    QByteArray contentType = "application/octet-stream";
};

// An HTTP server on 127.0.0.1 that answers every GET with its one generated reply, for bodies
// too large to script (hundreds of megabytes) and for servers that drip. Serves from its own threads.
class StreamServer final {
public:
    explicit StreamServer(StreamReply reply);
    ~StreamServer();
    StreamServer(const StreamServer &) = delete;
    StreamServer &operator=(const StreamServer &) = delete;

    QUrl baseUrl() const; // "http://127.0.0.1:<port>"
    // Bytes of bodies written so far, over all requests.
    qint64 bytesSent() const;
    // Stops serving and wakes a drip; also done by the destructor.
    void stop();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};
