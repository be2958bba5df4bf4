#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <functional>
#include <memory>

// Inflates a gzip or deflate reply body piece by piece as it arrives, handing the inflated bytes
// to a sink in small pieces, so a body that inflates a thousandfold is refused as soon as it
// passes the caller's cap instead of being inflated whole first.
class BodyInflater final {
public:
    enum class Result { Ok, Refused, Corrupt };

    // "gzip", "x-gzip" or "deflate", in any letter case.
    static bool isSupported(const QByteArray &coding);

    explicit BodyInflater(const QByteArray &coding);
    ~BodyInflater();
    BodyInflater(const BodyInflater &) = delete;
    BodyInflater &operator=(const BodyInflater &) = delete;

    // Inflates the next compressed piece; `sink` takes each inflated piece and returns false to
    // refuse it (the result is then Refused and nothing more is inflated).
    Result feed(QByteArrayView input, const std::function<bool(QByteArrayView)> &sink);
    // The compressed stream has ended as it should, or none of it has arrived.
    bool complete() const;

private:
    struct Stream;
    std::unique_ptr<Stream> d;
};
