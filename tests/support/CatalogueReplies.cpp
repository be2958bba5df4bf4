/*
 * Builds a get_live_streams JSON array as one byte string, drawing each channel's name and
 * category from a fixed-seed generator so equal counts give identical bytes.
 */
#include "support/CatalogueReplies.h"

#include <QRandomGenerator>

QByteArray liveStreamsReply(int channels)
{
    // A fixed seed keeps every run's reply the same.
    QRandomGenerator random(20240501);
    QByteArray body;
    // About 360 bytes per channel plus both brackets, so appending rarely reallocates.
    body.reserve(qsizetype(channels) * 360 + 2);
    body += '[';
    const char *words[] = {"News", "Kids", "Sport", "Movies", "Cartoon", "Music", "Nature", "Science"};
    for (int i = 0; i < channels; ++i) {
        if (i)
            body += ',';
        const quint32 r = random.generate();
        // One draw per channel decides everything: r % 5 == 0 gives the Arabic name, else words[r
        // % 8]; for r = 13 that is "Music 13 HD", category 13.
        const QByteArray name = (r % 5 == 0) ? QByteArray("قناة ") + QByteArray::number(r % 100000)
                                             : QByteArray(words[r % 8]) + ' ' + QByteArray::number(r % 100000) + " HD";
        body += "{\"num\":" + QByteArray::number(i + 1) + ",\"name\":\"" + name
              + "\",\"stream_type\":\"live\",\"stream_id\":" + QByteArray::number(100000 + i)
              + ",\"stream_icon\":\"http://logos.iptv-provider.example.com/images/channels/"
              + QByteArray::number(100000 + i) + ".png\",\"epg_channel_id\":\"channel" + QByteArray::number(i)
              + ".provider.example\",\"added\":\"" + QByteArray::number(1600000000 + i)
              + "\",\"is_adult\":\"0\",\"category_id\":\"" + QByteArray::number(r % 120)
              + "\",\"custom_sid\":\"\",\"tv_archive\":0,\"direct_source\":\"\",\"tv_archive_duration\":0}";
    }
    body += ']';
    return body;
}
