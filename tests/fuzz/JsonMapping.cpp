#include "base/JsonMapping.h"
#include "server/api/UserProfileResponse.h"

// A login answer holds every kind of field: ids, dates, enumerations, maps, lists and optional records. Any text is
// either refused with an `Error`, or gives a record that can be written and read again.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using HandlerResponses::UserProfileResponse;
    UserProfileResponse answer;
    try {
        ReadJson(Json::Parse({reinterpret_cast<const char*>(data), size}), answer);
    } catch (const Error&) {
        return 0;
    }
    FromJson<UserProfileResponse>(Json::Parse(ToJson(answer).ToString()));
    return 0;
}
