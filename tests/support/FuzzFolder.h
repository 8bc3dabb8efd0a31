#pragma once
#include <filesystem>
#include <string>
#include <unistd.h>

/// A folder of its own for a fuzz target that reads files, removed when the run ends.
struct FuzzFolder {
    FuzzFolder() {
        std::string made = (std::filesystem::temp_directory_path() / "gravik-fuzz-XXXXXX").string();
        if (!mkdtemp(made.data())) std::abort();
        path = made;
    }
    ~FuzzFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    FuzzFolder(const FuzzFolder&) = delete;
    FuzzFolder& operator=(const FuzzFolder&) = delete;

    std::filesystem::path path;
};
