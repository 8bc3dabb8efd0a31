# Compiler settings shared by every target.

if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang" OR CMAKE_CXX_COMPILER_VERSION VERSION_LESS 19)
    message(FATAL_ERROR "Gravik Brawl needs clang 19 or later (GCC 12 destroys temporaries in a co_await twice). "
                        "Configure with: cmake --preset release")
endif()

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)

add_compile_options(
    -Wall -Wextra -Werror -Wno-missing-field-initializers -Wno-missing-designated-field-initializers
    -Wno-invalid-offsetof # field tables take offsets in classes with virtual functions
    -Wno-deprecated-declarations # std::stable_sort of libstdc++ 12 trips it
    -ffp-contract=off     # client and server must compute the same floats
    -gline-tables-only -gdwarf-4 -fdebug-compilation-dir=.
    # One precompiled header serves every work tree through ccache, so it must not depend on where it was made.
    "SHELL:-Xclang -fno-pch-timestamp" "SHELL:-Xclang -fmodules-embed-all-files" "SHELL:-Xclang -fno-validate-pch")
add_link_options(-fuse-ld=mold -Wl,--as-needed -Wl,--thread-count=2)

if(GRAVIK_SANITIZE)
    # The coverage counters let the fuzzers link against this same build.
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer
                        -fsanitize-coverage=inline-8bit-counters,pc-table -D_GLIBCXX_ASSERTIONS)
    add_link_options(-fsanitize=address,undefined)
    set(HOT_CODE -O1)
    set(COLD_CODE -O0)
else()
    set(HOT_CODE -O2)
    set(COLD_CODE -O1)
endif()

# For tools/dead-functions: nothing inlined away, and each function in a section that the linker can drop alone. It
# reads no debugging information, so it makes none.
option(GRAVIK_DEAD_CODE "Build for finding functions that nothing calls" OFF)
if(GRAVIK_DEAD_CODE)
    add_compile_options(-ffunction-sections -g0)
    set(HOT_CODE -O0)
    set(COLD_CODE -O0)
endif()

set(STANDARD_HEADERS
    <algorithm> <array> <atomic> <chrono> <cmath> <coroutine> <cstdint> <cstring> <deque> <exception> <filesystem>
    <functional> <limits> <map> <memory> <mutex> <numeric> <optional> <ranges> <set> <span> <stdexcept> <string>
    <string_view> <thread> <unordered_map> <unordered_set> <utility> <variant> <vector> <fmt/core.h>)
