// The chat history that the history service answers with, and each message in it: the words of other players.
#include "base/Error.h"
#include "base/Log.h"
#include "social/chat/ChatMessages.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Log::SetConsoleLevel(Log::Level::Fault);
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        (void)Chat::ReadHistory(text);
    } catch (const Error&) {
        // A history that is not one is refused.
    }
    // A message as the broker delivers it is read or dropped.
    (void)Chat::ParseMessageJson(text);
    return 0;
}
