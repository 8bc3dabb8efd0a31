/*
 * Stores a `Blob` as one Json bytes value and reads it back.
 */
#include "engine/assets/Blob.h"

#include "base/Json.h"

Json ValueCodec<Blob>::Write(const Blob& value) {
    return Json::Bytes(value.bytes);
}
Blob ValueCodec<Blob>::Read(const Json& json) {
    return {json.AsBytes()};
}
