#pragma once
#include <string>

/// Keeps the player's access token between runs. Failures are logged, never thrown.
namespace KeychainAccess {

void SaveKeychainString(const std::string& value);
/// Empty when there is none.
std::string GetKeychainString();

} // namespace KeychainAccess
