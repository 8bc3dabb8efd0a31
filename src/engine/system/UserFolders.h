#pragma once
#include <filesystem>

/// Where this run keeps the player's files. Several clients share a machine by each having their own.
namespace Engine::UserFolders {

/// `gravik-brawl` in `$XDG_DATA_HOME`, or in `~/.local/share`.
std::filesystem::path Default();
/// A program calls this once, before anything asks for a folder.
void Use(const std::filesystem::path& folder);
/// False in programs that keep no files.
bool InUse();

/// What must be kept. The folder exists.
std::filesystem::path Data();
/// What can be fetched or made again: `cache` in the data folder. The folder exists.
std::filesystem::path Cache();

} // namespace Engine::UserFolders
