#pragma once
#include <span>
#include <string>
#include <string_view>
#include <vector>

/// Text is UTF-8 throughout; invalid bytes read as U+FFFD. Nothing here depends on the locale.
namespace Text {

std::u32string Decode(std::string_view text);
std::string Encode(std::u32string_view characters);
std::string Encode(char32_t character);
std::u16string ToUtf16(std::string_view text);
std::string FromUtf16(std::u16string_view units);

/// Lengths and cuts that players and peers see count UTF-16 units.
int Utf16Length(std::string_view text);
/// The first `units` units at most, never half a character.
std::string Utf16Prefix(std::string_view text, int units);

bool IsLetter(char32_t character);
bool IsDigit(char32_t character);
bool IsLetterOrDigit(char32_t character);
bool IsWhiteSpace(char32_t character);
bool IsUpper(char32_t character);
bool IsControl(char32_t character);
/// A control character, or an invisible one that steers the layout (zero-width spaces and joiners, direction marks,
/// embeddings and overrides): what a name or a title that others read must not hold.
bool IsControlOrFormat(char32_t character);

/// Character by character, so the length stays.
std::string ToUpper(std::string_view text);
std::string ToLower(std::string_view text);
bool EqualsIgnoringCase(std::string_view a, std::string_view b);
/// Dictionary order: negative, zero or positive.
int Collate(std::string_view a, std::string_view b);

bool IsBlank(std::string_view text);
std::string Trim(std::string_view text);
bool Contains(std::string_view text, std::string_view part);
std::string Replace(std::string_view text, std::string_view from, std::string_view to);
/// Keeps empty fields, so the result is never empty.
std::vector<std::string> Split(std::string_view text, char separator);
std::string Join(std::span<const std::string> parts, std::string_view separator);
/// Two lower-case digits for each byte.
std::string ToHex(std::string_view bytes);

} // namespace Text
