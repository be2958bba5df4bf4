#pragma once
#include <QByteArray>
#include <QString>

// One live channel of a get_live_streams reply, every field a server sends; its stream is served
// at "/bench/bench/<i>".
inline QByteArray liveChannelJson(int i)
{
    return QStringLiteral("{\"num\":%1,\"name\":\"Channel %1\",\"stream_type\":\"live\",\"stream_id\":%1,"
                          "\"stream_icon\":\"\",\"epg_channel_id\":null,\"added\":\"%2\",\"is_adult\":\"0\","
                          "\"category_id\":\"1\",\"custom_sid\":\"\",\"tv_archive\":0,\"direct_source\":\"\","
                          "\"tv_archive_duration\":0}")
        .arg(i)
        .arg(100000 + i)
        .toUtf8();
}
