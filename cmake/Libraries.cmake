# The system's libraries. Their headers are visible everywhere, so that all code shares one set of compiler flags;
# each is included only by the folder that wraps it.

find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

function(find_libraries group)
    pkg_check_modules(${group} REQUIRED ${ARGN})
    include_directories(SYSTEM ${${group}_INCLUDE_DIRS})
    set(${group} ${${group}_LINK_LIBRARIES} PARENT_SCOPE)
endfunction()

find_libraries(BASE_LIBRARIES fmt spdlog icu-uc icu-i18n zlib)
find_libraries(ENGINE_LIBRARIES bullet libenet freetype2 harfbuzz stb)
find_libraries(DEVICE_LIBRARIES sdl2 egl glesv2 openal)
find_libraries(PLATFORM_LIBRARIES openssl)
# The HTTP library is opened on a program's first request (platform/http/Curl.cpp): only its headers are used here.
find_libraries(HTTP_LIBRARY libcurl)
find_libraries(BACKEND_LIBRARIES sqlite3 libmosquitto cpp-httplib)
find_libraries(PACK_LIBRARIES yaml-cpp)
find_libraries(TEST_LIBRARIES gmock gtest x11 xtst xfixes)

list(APPEND BASE_LIBRARIES Threads::Threads ${CMAKE_DL_LIBS})
list(PREPEND ENGINE_LIBRARIES Detour imgui)
list(APPEND PACK_LIBRARIES Recast)

add_compile_definitions(FMT_SHARED SPDLOG_SHARED_LIB SPDLOG_COMPILED_LIB SPDLOG_FMT_EXTERNAL)
add_compile_options(${BACKEND_LIBRARIES_CFLAGS_OTHER})
