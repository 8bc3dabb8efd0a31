#pragma once
#include <curl/curl.h>

namespace Platform {

// The calls of the HTTP library that an exchange makes.
// clang-format off
#define PLATFORM_CURL_CALLS(X) \
    X(global_init) \
    X(easy_init) \
    X(easy_setopt) \
    X(easy_getinfo) \
    X(easy_strerror) \
    X(easy_cleanup) \
    X(slist_append) \
    X(slist_free_all) \
    X(multi_init) \
    X(multi_add_handle) \
    X(multi_perform) \
    X(multi_info_read) \
    X(multi_poll) \
    X(multi_strerror) \
    X(multi_remove_handle) \
    X(multi_cleanup)
// clang-format on

/// The HTTP library, opened on the first request rather than at start: a program that sends none, such as a match
/// server that plays from its packaged calibration, then never maps it, nor the TLS, login and directory libraries
/// that it brings. Private to this folder.
struct CurlLibrary {
// NOLINTBEGIN(readability-identifier-naming,bugprone-macro-parentheses): the library's own names
#define PLATFORM_CURL_MEMBER(name) decltype(&::curl_##name) name = nullptr;
    PLATFORM_CURL_CALLS(PLATFORM_CURL_MEMBER)
#undef PLATFORM_CURL_MEMBER
    // NOLINTEND(readability-identifier-naming,bugprone-macro-parentheses)

    /// Null when the library cannot be opened, which is logged once.
    static const CurlLibrary* Get();
};

} // namespace Platform
