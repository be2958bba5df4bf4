#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <memory>

// A local HTTP server on 127.0.0.1 that serves fixed files with byte ranges (206 answers), as
// media players need to seek inside a stream; ScriptServer answers whole bodies only.
// Unknown paths answer 404.
class MediaServer final {
public:
    MediaServer();
    ~MediaServer();
    MediaServer(const MediaServer &) = delete;
    MediaServer &operator=(const MediaServer &) = delete;

    void serve(const QString &path, const QByteArray &body, const QByteArray &contentType);

    QUrl baseUrl() const; // "http://127.0.0.1:<port>"
    // Decoded paths asked for, in order.
    QStringList requestedPaths() const;
    int rangeRequests() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};
