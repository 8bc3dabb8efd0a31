#pragma once
#include "engine/assets/Preferences.h"

namespace Utils {

inline void PreferencesSetBool(std::string_view key, bool value) {
    Engine::Preferences::SetInt(key, value ? 1 : 0);
}

inline bool PreferencesGetBool(std::string_view key, bool fallback = false) {
    return Engine::Preferences::GetInt(key, fallback ? 1 : 0) > 0;
}

} // namespace Utils
