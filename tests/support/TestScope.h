#pragma once
#include "base/Log.h"

#include <mutex>
#include <vector>

/// Surrounds each test: gives it a fresh world and a folder, and fails it for the faults that it left untaken.
class TestScope {
public:
    TestScope();
    ~TestScope();

    static TestScope& Current();

    std::vector<std::string> TakeFaults();
    bool WasLogged(std::string_view text);
    int TimesLogged(std::string_view text);
    const std::filesystem::path& Folder();

private:
    std::mutex _mutex;
    std::vector<std::string> _lines, _faults;
    std::filesystem::path _folder;
    Log::Listener _listener;
};
