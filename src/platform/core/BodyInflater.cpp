#include "platform/core/BodyInflater.h"

#include <zlib.h>

#include <array>

namespace {
// zlib's window bits: gzip only, zlib-wrapped deflate, or bare deflate (which some servers send
// as "deflate").
constexpr int kGzipBits = 15 + 16;
constexpr int kZlibBits = 15;
constexpr int kRawBits = -15;
constexpr size_t kOutPiece = 64 * 1024;
} // namespace

struct BodyInflater::Stream {
    z_stream z{};
    bool open = false;
    bool gzip = false;
    bool rawTried = false;
    bool started = false; // some input has arrived
    bool ended = false;   // the stream's end marker was read
    qint64 produced = 0;
    std::array<char, kOutPiece> out{};

    bool init(int bits)
    {
        if (open) inflateEnd(&z);
        z = z_stream{};
        open = inflateInit2(&z, bits) == Z_OK;
        return open;
    }
    ~Stream()
    {
        if (open) inflateEnd(&z);
    }
};

bool BodyInflater::isSupported(const QByteArray &coding)
{
    const QByteArray c = coding.trimmed().toLower();
    return c == "gzip" || c == "x-gzip" || c == "deflate";
}

BodyInflater::BodyInflater(const QByteArray &coding)
    : d(std::make_unique<Stream>())
{
    d->gzip = coding.trimmed().toLower() != "deflate";
    d->init(d->gzip ? kGzipBits : kZlibBits);
}

BodyInflater::~BodyInflater() = default;

BodyInflater::Result BodyInflater::feed(QByteArrayView input, const std::function<bool(QByteArrayView)> &sink)
{
    if (!d->open) return Result::Corrupt;
    if (input.isEmpty()) return Result::Ok;
    const bool first = !d->started;
    d->started = true;
    if (d->ended) {
        // Only gzip may go on with another member after one has ended.
        if (!d->gzip) return Result::Corrupt;
        inflateReset(&d->z);
        d->ended = false;
    }
    d->z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(input.data()));
    d->z.avail_in = uInt(input.size());
    for (;;) {
        d->z.next_out = reinterpret_cast<Bytef *>(d->out.data());
        d->z.avail_out = uInt(d->out.size());
        const int status = inflate(&d->z, Z_NO_FLUSH);
        const qsizetype n = qsizetype(d->out.size() - d->z.avail_out);
        if (status == Z_DATA_ERROR && !d->gzip && first && !d->rawTried && d->produced == 0) {
            // No zlib header: read the same bytes again as bare deflate.
            d->rawTried = true;
            if (!d->init(kRawBits)) return Result::Corrupt;
            return feed(input, sink);
        }
        if (status != Z_OK && status != Z_STREAM_END && status != Z_BUF_ERROR) return Result::Corrupt;
        d->produced += n;
        if (n > 0 && !sink(QByteArrayView(d->out.data(), n))) return Result::Refused;
        if (status == Z_STREAM_END) {
            d->ended = true;
            if (d->z.avail_in == 0) return Result::Ok;
            if (!d->gzip) return Result::Corrupt;
            inflateReset(&d->z);
            d->ended = false;
            continue;
        }
        // Done with this piece once it is all taken in and nothing more is waiting inside zlib.
        if (d->z.avail_in == 0 && d->z.avail_out > 0) return Result::Ok;
        if (status == Z_BUF_ERROR && n == 0) return Result::Corrupt;
    }
}

bool BodyInflater::complete() const
{
    return !d->started || d->ended;
}
