/*
 * Converts and examines UTF-8 text by whole characters, with ICU supplying the character data.
 * Most functions walk the bytes through Next, directly or by way of Decode, and build their
 * results with Encode, so malformed input turns into the replacement character on the way.
 * Functions that cut text keep byte positions instead and return the original bytes. Searching,
 * splitting and joining work on plain bytes.
 */
#include "base/Text.h"

#include <algorithm>

#include <fmt/core.h>
#include <unicode/uchar.h>
#include <unicode/ucol.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

namespace Text {
namespace {

constexpr char32_t Replacement = 0xFFFD;

/// Reads the character at `at` and moves past it.
char32_t Next(std::string_view text, size_t& at) {
    UChar32 character = 0;
    U8_NEXT_OR_FFFD(text.data(), at, text.size(), character);
    return static_cast<char32_t>(character);
}

// Maps one character to exactly one other, so "ß" stays "ß" in upper case. The count of characters
// stays, but the count of bytes may change.
std::string MapCharacters(std::string_view text, UChar32 (*map)(UChar32)) {
    std::u32string characters = Decode(text);
    for (char32_t& character : characters) character = map(static_cast<UChar32>(character));
    return Encode(characters);
}

bool InCategory(char32_t character, uint32_t mask) {
    return (U_GET_GC_MASK(static_cast<UChar32>(character)) & mask) != 0;
}

} // namespace

std::u32string Decode(std::string_view text) {
    std::u32string characters;
    for (size_t at = 0; at < text.size();) characters += Next(text, at);
    return characters;
}

std::string Encode(char32_t character) {
    // The append macro below checks nothing, so values past U+10FFFF and lone surrogates must be
    // replaced first.
    if (character > UCHAR_MAX_VALUE || U_IS_SURROGATE(character)) character = Replacement;
    char bytes[U8_MAX_LENGTH];
    size_t length = 0;
    U8_APPEND_UNSAFE(bytes, length, character);
    return {bytes, length};
}

std::string Encode(std::u32string_view characters) {
    std::string text;
    for (const char32_t character : characters) text += Encode(character);
    return text;
}

std::u16string ToUtf16(std::string_view text) {
    std::u16string units;
    for (const char32_t character : Decode(text)) {
        // Characters above U+FFFF need a pair: U+1F600 becomes D83D DE00.
        if (U16_LENGTH(character) == 1)
            units += static_cast<char16_t>(character);
        else
            units += {U16_LEAD(character), U16_TRAIL(character)};
    }
    return units;
}

std::string FromUtf16(std::u16string_view units) {
    std::string text;
    for (size_t at = 0; at < units.size();) {
        UChar32 character = 0;
        // An unpaired surrogate comes out as itself, and Encode then turns it into U+FFFD.
        U16_NEXT(units.data(), at, units.size(), character);
        text += Encode(static_cast<char32_t>(character));
    }
    return text;
}

int Utf16Length(std::string_view text) {
    int units = 0;
    for (size_t at = 0; at < text.size();) units += U16_LENGTH(Next(text, at));
    return units;
}

std::string Utf16Prefix(std::string_view text, int units) {
    size_t end = 0;
    // The end moves on only after a character has fitted. With 2 units and "a😀b", "a" leaves 1 and
    // the emoji would leave -1, so the result is "a". Zero or negative units give an empty string.
    for (size_t at = 0; at < text.size(); end = at) {
        units -= U16_LENGTH(Next(text, at));
        if (units < 0) break;
    }
    return std::string(text.substr(0, end));
}

bool IsLetter(char32_t character) {
    return InCategory(character, U_GC_L_MASK);
}
bool IsDigit(char32_t character) {
    return InCategory(character, U_GC_ND_MASK);
}
bool IsLetterOrDigit(char32_t character) {
    return IsLetter(character) || IsDigit(character);
}
bool IsWhiteSpace(char32_t character) {
    return u_isUWhiteSpace(static_cast<UChar32>(character));
}
bool IsUpper(char32_t character) {
    return InCategory(character, U_GC_LU_MASK);
}
bool IsControl(char32_t character) {
    return InCategory(character, U_GC_CC_MASK);
}

bool IsControlOrFormat(char32_t character) {
    return InCategory(character, U_GC_CC_MASK | U_GC_CF_MASK);
}

std::string ToUpper(std::string_view text) {
    return MapCharacters(text, u_toupper);
}
std::string ToLower(std::string_view text) {
    return MapCharacters(text, u_tolower);
}
// Malformed bytes compare as U+FFFD, so two different broken texts can be equal.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return ToUpper(a) == ToUpper(b);
}

int Collate(std::string_view a, std::string_view b) {
    UErrorCode status = U_ZERO_ERROR;
    // Opened once and kept for the whole run. If that fails, each call falls back to comparing
    // bytes.
    static const UCollator* const collator = ucol_open("", &status);
    if (!collator) return a.compare(b);
    return ucol_strcollUTF8(collator, a.data(), static_cast<int32_t>(a.size()), b.data(),
                            static_cast<int32_t>(b.size()), &status);
}

// Empty text counts as blank.
bool IsBlank(std::string_view text) {
    return std::ranges::all_of(Decode(text), IsWhiteSpace);
}

std::string Trim(std::string_view text) {
    // These start crossed, so text without a visible character leaves first at or past end and
    // gives an empty string. For " a b " they become 1 and 4: the inner space is kept because "b"
    // moves end past it.
    size_t first = text.size(), end = 0;
    for (size_t at = 0; at < text.size();) {
        const size_t start = at;
        if (IsWhiteSpace(Next(text, at))) continue;
        first = std::min(first, start);
        end = at;
    }
    return first < end ? std::string(text.substr(first, end - first)) : std::string();
}

bool Contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

std::string Replace(std::string_view text, std::string_view from, std::string_view to) {
    std::string result;
    // The search goes on behind each match and never looks at inserted text: replacing "aa" with
    // "b" in "aaa" gives "ba". An empty pattern would match at 0 forever, so it leaves the text
    // unchanged.
    for (size_t found; !from.empty() && (found = text.find(from)) != std::string_view::npos;) {
        result.append(text.substr(0, found)).append(to);
        text.remove_prefix(found + from.size());
    }
    return result.append(text);
}

std::vector<std::string> Split(std::string_view text, char separator) {
    // Starts with one field, so empty text gives one empty field and "a,,b" split at commas gives
    // three.
    std::vector<std::string> fields(1);
    for (const char character : text) {
        if (character == separator)
            fields.emplace_back();
        else
            fields.back() += character;
    }
    return fields;
}

std::string Join(std::span<const std::string> parts, std::string_view separator) {
    std::string text;
    for (size_t i = 0; i < parts.size(); ++i) text.append(i > 0 ? separator : "").append(parts[i]);
    return text;
}

std::string ToHex(std::string_view bytes) {
    std::string text;
    for (const unsigned char byte : bytes) text += fmt::format("{:02x}", byte);
    return text;
}

} // namespace Text
