#include "base/JsonMapping.h"
#include "platform/native/Wire.h"
#include "server/api/UserProfileResponse.h"
#include "server/client/QuillitTypes.h"

// The bytes that a game server can send: frames, error bodies and answers.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    Quillit::QuillitError::Parse(bytes, Quillit::QuillitSerializer::Json);
    Quillit::QuillitError::Parse(bytes, Quillit::QuillitSerializer::Protobuf);
    try {
        if (const auto json = Json::TryParse(bytes))
            ToJson(FromJson<HandlerResponses::UserMatchProfileResponse>(*json));
        Platform::Wire::FrameReader frames;
        frames.Append(bytes);
        while (frames.Next()) continue;
    } catch (const Error&) {
        // Refusing the input is a correct outcome.
    }
    return 0;
}
