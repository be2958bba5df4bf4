#include "repository/models/WatchingModel.h"

#include "repository/models/JsonReaders.h"

#include <cmath>

namespace {
// JSON has no NaN or infinity: the writer would put null there, and a null time fails the record
// and with it the whole stored list. 0 keeps the entry (the title starts from its beginning).
double finiteOrZero(double seconds) { return std::isfinite(seconds) ? seconds : 0.0; }
} // namespace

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
    out["sliderValue"] = finiteOrZero(sliderValue);
    out["stream"] = write(stream);
    out["durationStrm"] = finiteOrZero(durationStrm);
    return out;
}
