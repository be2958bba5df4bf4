#pragma once
#include <QByteArray>

// A whole live catalogue as a large IPTV server sends it in one get_live_streams reply: every
// field of a real channel, some names Arabic, mixed case elsewhere, in no order (about 340 bytes
// a channel, so 50,000 channels make about 17 MB). The same seed gives the same reply.
QByteArray liveStreamsReply(int channels);
