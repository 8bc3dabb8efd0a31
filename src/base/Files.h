#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

/// Whole-file operations. Failures throw `Io` with the path and the system's reason.
namespace Files {

std::string Read(const std::filesystem::path& file);
/// Nothing when the file is absent or unreadable.
std::optional<std::string> TryRead(const std::filesystem::path& file);

enum class Access { Everyone, OwnerOnly };

/// Creates the folder if need be. A reader, or a crash, sees the old contents or the new, never a part.
void WriteAtomically(const std::filesystem::path& file, std::string_view bytes, Access access = Access::Everyone);

/// True for a name that stays inside the folder it is joined to.
bool IsPlainName(std::string_view name);

/// The folder of the running program.
std::filesystem::path ProgramFolder();

} // namespace Files

uint32_t Crc32(std::string_view bytes);
