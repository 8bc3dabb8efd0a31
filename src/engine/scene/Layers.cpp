/*
 * Converts layer masks to and from JSON; a full mask is written as 32 numbers, though `all` is
 * also read.
 */
#include "engine/scene/Layers.h"

#include "base/JsonMapping.h"

namespace {
constexpr int LayerCount = 32;
}

Json ValueCodec<LayerMask>::Write(const LayerMask& value) {
    Json layers = Json::Array();
    for (int layer = 0; layer < LayerCount; ++layer)
        if (value.Contains(layer)) layers.Add(layer);
    return layers;
}

LayerMask ValueCodec<LayerMask>::Read(const Json& json) {
    if (json == "all") return LayerMask::All;
    // Recursion lets `except` hold any form: `{except: [0]}` gives every bit but the lowest,
    // 0xFFFFFFFE.
    if (json.IsObject()) return ~Read(json.At("except"));
    LayerMask mask;
    for (const Json& layer : json.Items()) {
        if (layer.AsInt() < 0 || layer.AsInt() >= LayerCount) throw JsonError("layers run from 0 to 31", layer);
        mask = mask | LayerMask::Of({layer.AsInt()});
    }
    return mask;
}
