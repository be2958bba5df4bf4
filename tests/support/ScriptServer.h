#pragma once
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>
#include <memory>

// One scripted answer of ScriptServer.
struct ScriptReply {
    int status = 200;
    QByteArray body;
    QByteArray contentType = "application/json";
    // Waited before answering; other requests are served meanwhile.
    int delayMs = 0;
    QList<QPair<QByteArray, QByteArray>> headers;
    // Sent in chunked transfer encoding, so without a Content-Length.
    bool chunked = false;
    // Above zero: the body goes out one byte at a time with this pause before each byte (with its
    // Content-Length), until it is all sent or the server stops.
    int dripIntervalMs = 0;

    static ScriptReply json(const QByteArray &body, int status = 200);
    static ScriptReply text(const QByteArray &body, int status = 200);
};

// One request as the server received it.
struct RecordedRequest {
    QByteArray method;
    QString path;     // decoded path, without the query
    QByteArray query; // the query string exactly as sent, without "?"
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;

    // First value of the header, names compared without regard to case; empty when absent.
    QByteArray header(const QByteArray &name) const;
    bool hasHeader(const QByteArray &name) const;
};

// A scriptable HTTP server on 127.0.0.1 with an ephemeral port, serving from its own threads.
// Every request is recorded; each (method, path) answers from its script in turn, the last reply
// repeating; unscripted paths get the default reply (404 with an empty body unless changed).
class ScriptServer final {
public:
    ScriptServer();
    ~ScriptServer();
    ScriptServer(const ScriptServer &) = delete;
    ScriptServer &operator=(const ScriptServer &) = delete;

    // Replaces the script of (method, path) and starts it from its first reply.
    void script(const QByteArray &method, const QString &path, QList<ScriptReply> replies);
    void script(const QByteArray &method, const QString &path, ScriptReply reply);
    void setDefaultReply(ScriptReply reply);

    bool isListening() const;
    quint16 port() const;
    QUrl baseUrl() const; // "http://127.0.0.1:<port>"

    QList<RecordedRequest> requests() const;
    QList<RecordedRequest> requestsTo(const QString &path) const;
    // Forgets the recorded requests; scripts stay.
    void clear();
    // Stops serving and wakes delayed replies; also done by the destructor.
    void stop();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};
