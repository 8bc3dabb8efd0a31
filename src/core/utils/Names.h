#pragma once
#include <string>
#include <string_view>

/// The rules for names that players type.
namespace Utils {

/// More than two characters, and not the placeholder name.
bool IsValidNickName(std::string_view name);

/// Keeps what a name may hold, from its first letter or digit on, trimmed and cut to `limit` UTF-16 units.
std::string ValidateName(std::string_view name, int limit);

// Keystroke filters for input fields: they return the added character, or the null character to drop it.

/// A name starts with a letter or digit.
char32_t ValidateNameChar(const std::string& text, int index, char32_t added);
/// Letters, digits, white space, "-" and "_".
char32_t InputLetterDigitSpace(const std::string& text, int index, char32_t added);

} // namespace Utils
