/*
 * Reads the server's probe of a video stream. Each of the 35 probe fields goes through
 * textOrAbsent into optional text, so values such as width, height, frame rates and bit rate stay
 * text and nothing is computed from them here. The only nested read is the tags object, which is
 * handed to Tags::fromJson. Like the other readers, it runs inside JsonReaders::guard and hands
 * back a JsonResult.
 */
#include "repository/models/Video.h"

#include "repository/models/JsonReaders.h"

JsonResult<Video> Video::fromJson(JsonReaders::Element value)
{
    return JsonReaders::guard<Video>([&] {
        const JsonReaders::Fields f(value);
        Video r;
        r.index = f.textOrAbsent("index");
        r.codecName = f.textOrAbsent("codec_name");
        r.codecLongName = f.textOrAbsent("codec_long_name");
        r.profile = f.textOrAbsent("profile");
        r.codecType = f.textOrAbsent("codec_type");
        r.codecTimeBase = f.textOrAbsent("codec_time_base");
        r.codecTagString = f.textOrAbsent("codec_tag_string");
        r.codecTag = f.textOrAbsent("codec_tag");
        r.width = f.textOrAbsent("width");
        r.height = f.textOrAbsent("height");
        r.codedWidth = f.textOrAbsent("coded_width");
        r.codedHeight = f.textOrAbsent("coded_height");
        r.hasBFrames = f.textOrAbsent("has_b_frames");
        r.sampleAspectRatio = f.textOrAbsent("sample_aspect_ratio");
        r.displayAspectRatio = f.textOrAbsent("display_aspect_ratio");
        r.pixFmt = f.textOrAbsent("pix_fmt");
        r.level = f.textOrAbsent("level");
        r.colorRange = f.textOrAbsent("color_range");
        r.colorSpace = f.textOrAbsent("color_space");
        r.colorTransfer = f.textOrAbsent("color_transfer");
        r.colorPrimaries = f.textOrAbsent("color_primaries");
        r.chromaLocation = f.textOrAbsent("chroma_location");
        r.refs = f.textOrAbsent("refs");
        r.isAvc = f.textOrAbsent("is_avc");
        r.nalLengthSize = f.textOrAbsent("nal_length_size");
        r.rFrameRate = f.textOrAbsent("r_frame_rate");
        r.avgFrameRate = f.textOrAbsent("avg_frame_rate");
        r.timeBase = f.textOrAbsent("time_base");
        r.startPts = f.textOrAbsent("start_pts");
        r.startTime = f.textOrAbsent("start_time");
        r.durationTs = f.textOrAbsent("duration_ts");
        r.duration = f.textOrAbsent("duration");
        r.bitRate = f.textOrAbsent("bit_rate");
        r.bitsPerRawSample = f.textOrAbsent("bits_per_raw_sample");
        r.nbFrames = f.textOrAbsent("nb_frames");
        // Language and handler come from Tags, and this field is optional like all the rest.
        r.tags = f.object<Tags>("tags");
        return r;
    });
}
