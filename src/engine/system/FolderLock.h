#pragma once
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string_view>

namespace Engine {

/// Keeps other processes out of a data folder for as long as it lives, however this process ends.
class FolderLock {
public:
    /// Room for logs, saves and downloads; a program that starts with less would fail one write after another.
    static constexpr uint64_t MinimumFreeBytes = uint64_t{32} << 20;

    /// Creates the folder. Throws `Io` when it cannot be written, when its disk has less than `MinimumFreeBytes`
    /// free, or when another `user` ("client") still holds it after `patience`: one that was told to end, as a
    /// crashed client's back end is, lets go a moment later.
    FolderLock(const std::filesystem::path& folder, std::string_view user,
               std::chrono::milliseconds patience = std::chrono::milliseconds::zero());
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    ~FolderLock();

private:
    int _descriptor;
};

} // namespace Engine
