#include "base/Error.h"

#include <execinfo.h>
#include <link.h>

#include <fmt/core.h>

namespace {

/// The nearest callers as offsets into the program, for `llvm-addr2line -Cfipe PROGRAM OFFSET...`.
[[gnu::always_inline]] inline std::string Callers() {
    constexpr int Depth = 7;
    void* addresses[Depth];
    const int count = backtrace(addresses, Depth);
    std::string text;
    for (int i = 1; i < count; ++i)
        text += fmt::format(" {:#x}", reinterpret_cast<uintptr_t>(addresses[i]) - _r_debug.r_map->l_addr - 1);
    return text;
}

} // namespace

void ThrowEmptyReference() {
    throw Error(ErrorKind::EmptyReference, "An empty reference was used at" + Callers());
}
