// What a chat broker sends.

#include "social/mqtt/MqttMessages.h"
#include "support/MemoryStream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    MemoryStream stream({reinterpret_cast<const char*>(data), size});
    // One refused packet ends the whole input, since the loop is inside the try.
    try {
        // Packets are read back to back from one stream, each pass taking the header byte first.
        for (char header = 0; stream.Read({&header, 1}) > 0;)
            ChatMqtt::Core::Messages::MessageFactory::CreateMessage(stream, static_cast<uint8_t>(header));
    } catch (const Error&) {
    }
    return 0;
}
