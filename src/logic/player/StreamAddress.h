#pragma once
#include <QString>

class ChannelLive;
class Episode;
class MovieData;
class UserModel;

// The three forms of IPTV stream address, built from the IPTV user. The user name and the
// password are percent-encoded as path segments: a password holding "/", "?" or "#" must not
// change which address is asked for. An absent part reads "null".
class StreamAddress final {
public:
    // serverUrl/username/password/streamId (no kind segment, no extension)
    static QString live(const UserModel &user, const ChannelLive &channel);
    // serverUrl/movie/username/password/streamId.extension (from the movie's details reply)
    static QString movie(const UserModel &user, const MovieData &movie);
    // serverUrl/series/username/password/episodeId.extension
    static QString episode(const UserModel &user, const Episode &episode);
};
