// The chat history that the history service answers with, and each message in it: the words of other players, read
// and then made into the rows of a tab.
#include "base/Error.h"
#include "base/Log.h"
#include "base/Text.h"
#include "social/chat/ChatMessages.h"
#include "social/chat/ChatRows.h"

namespace {

void ShowInATab(const Chat::ChatMessageObject& message) {
    const Chat::RowRules rules{.maxMessages = 4,
                               .now = DateTime::MaxValue().AddDays(-1),
                               .maskLinks = true,
                               .texts = [](auto, int index, const std::vector<std::string>& arguments) {
                                   return std::to_string(index) + Text::Join(arguments, ",");
                               }};
    Chat::Rows rows;
    Chat::AddToList(rows, message, true, rules);
    (void)Chat::FindTriggerMessage(message, rows);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Log::SetConsoleLevel(Log::Level::Fault);
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        for (const Chat::ChatMessage& message : Chat::ReadHistory(text)) ShowInATab(message.Message());
    } catch (const Error&) {
        // A history that is not one is refused.
    }
    // A message as the broker delivers it is read or dropped.
    if (const auto message = Chat::ParseMessageJson(text)) ShowInATab(*message);
    return 0;
}
