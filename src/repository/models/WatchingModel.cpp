#include "repository/models/WatchingModel.h"

#include "repository/models/JsonReaders.h"

JsonResult<WatchingModel> WatchingModel::fromJson(JsonReaders::Element value)
{
    return JsonReaders::guard<WatchingModel>([&] {
        const JsonReaders::Fields f(value);
        WatchingModel r;
        r.streamId = f.string("streamId");
        r.image = f.string("image");
        r.title = f.string("title");
        r.sliderValue = f.realFromText("sliderValue");
        r.stream = f.string("stream");
        r.durationStrm = f.realFromText("durationStrm");
        return r;
    });
}

JsonResult<WatchingModel> WatchingModel::fromStored(const nlohmann::ordered_json &value)
{
    return JsonReaders::parseStored(value, [&](JsonReaders::Element root) { return fromJson(root); });
}

nlohmann::ordered_json WatchingModel::toJson() const
{
    using JsonReaders::write;
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    out["streamId"] = write(streamId);
    out["image"] = write(image);
    out["title"] = write(title);
    out["sliderValue"] = sliderValue;
    out["stream"] = write(stream);
    out["durationStrm"] = durationStrm;
    return out;
}
