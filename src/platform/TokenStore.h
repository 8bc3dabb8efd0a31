#pragma once
#include <optional>
#include <string>

/// The protected credential storage: one token for each back end, so that joining another neither hands over nor
/// replaces the player's own account. The files are enciphered and readable by their owner only.
namespace Platform::TokenStore {

/// None when the joined back end has no token, or it cannot be read back.
std::optional<std::string> Read();
/// Throws `Io`.
void Write(const std::string& token);

} // namespace Platform::TokenStore
