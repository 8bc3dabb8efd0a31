/*
 * Converts `Insets` to and from JSON; writing gives all four numbers, whichever short form was
 * read.
 */
#include "engine/ui/Axis.h"

#include "base/Json.h"

using Engine::Insets;

Json ValueCodec<Insets>::Write(const Insets& insets) {
    return Json::Array({insets.left, insets.top, insets.right, insets.bottom});
}

Insets ValueCodec<Insets>::Read(const Json& json) {
    if (json.IsNumber()) return {json.AsFloat(), json.AsFloat(), json.AsFloat(), json.AsFloat()};
    if (json.Size() != 2 && json.Size() != 4) throw Error(ErrorKind::Format, "Insets are one, two or four numbers");
    // With two numbers the index wraps: `[8, 4]` gives left 8, top 4, right 8, bottom 4.
    const auto side = [&](size_t index) { return json.At(index % json.Size()).AsFloat(); };
    return {side(0), side(1), side(2), side(3)};
}
