/*
 * Loads libcurl at run time and looks up each listed call by name, giving callers either a
 * complete table or null.
 */
#include "platform/http/Curl.h"

#include "base/Log.h"

#include <dlfcn.h>
#include <optional>

namespace Platform {
namespace {

/// The library's interface version, which it has kept since 2006.
constexpr const char* LibraryName = "libcurl.so.4";

std::optional<CurlLibrary> Open() {
    void* const library = dlopen(LibraryName, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        Log::Error("No HTTP requests: {}", dlerror());
        return std::nullopt;
    }
    CurlLibrary calls;
    bool complete = true;
    // Goes on after a missing name, so that one run logs each call the library lacks.
    const auto find = [&](auto& call, const char* name) {
        call = reinterpret_cast<std::remove_reference_t<decltype(call)>>(dlsym(library, name));
        if (!call) Log::Error("No HTTP requests: {} lacks {}", LibraryName, name);
        complete = complete && call;
    };
#define PLATFORM_CURL_FIND(name) find(calls.name, "curl_" #name);
    PLATFORM_CURL_CALLS(PLATFORM_CURL_FIND)
#undef PLATFORM_CURL_FIND
    if (!complete) return std::nullopt;
    calls.global_init(CURL_GLOBAL_DEFAULT);
    return calls;
}

} // namespace

const CurlLibrary* CurlLibrary::Get() {
    // The first call opens the library while other threads wait here; a failure is kept too and
    // not tried again.
    static const std::optional<CurlLibrary> library = Open();
    return library ? &*library : nullptr;
}

} // namespace Platform
