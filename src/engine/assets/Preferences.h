#pragma once
#include <filesystem>
#include <string>
#include <string_view>

/// Small values that outlive a run. A key holds one kind of value; asked for another, it gives the fallback.
namespace Engine::Preferences {

/// Reads the file and saves there from now on. A damaged one is reported and set aside. Until this is called,
/// values live in memory only.
void Open(std::filesystem::path file);
/// Writes the file atomically if anything changed; `World::Quit` does so too. A failure is logged.
void Save();

bool Has(std::string_view key);
int GetInt(std::string_view key, int fallback = 0);
float GetFloat(std::string_view key, float fallback = 0);
std::string GetText(std::string_view key, std::string_view fallback = {});
void SetInt(std::string_view key, int value);
void SetFloat(std::string_view key, float value);
void SetText(std::string_view key, std::string_view value);
void Delete(std::string_view key);
void DeleteAll();

} // namespace Engine::Preferences
