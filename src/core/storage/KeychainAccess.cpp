#include "core/storage/KeychainAccess.h"

#include "base/Log.h"
#include "engine/assets/Preferences.h"
#include "platform/TokenStore.h"

namespace KeychainAccess {
namespace {

/// Where earlier versions kept the token.
constexpr const char* FormerKey = "engineplugin.keychain";

} // namespace

void SaveKeychainString(const std::string& value) {
    try {
        Platform::TokenStore::Write(value);
    } catch (const std::exception& error) {
        return Log::Error("Cannot keep the access token: {}", error.what());
    }
    Engine::Preferences::Delete(FormerKey);
    Engine::Preferences::Save();
}

std::string GetKeychainString() {
    return Platform::TokenStore::Read().value_or(Engine::Preferences::GetText(FormerKey));
}

} // namespace KeychainAccess
