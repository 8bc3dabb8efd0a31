#pragma once
#include <filesystem>
#include <string_view>

namespace Engine {

/// Keeps other processes out of a data folder for as long as it lives, however this process ends.
class FolderLock {
public:
    /// Creates the folder. Throws `Io` when it cannot be written, or when another `user` ("client") holds it.
    FolderLock(const std::filesystem::path& folder, std::string_view user);
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    ~FolderLock();

private:
    int _descriptor;
};

} // namespace Engine
