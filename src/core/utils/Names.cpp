#include "core/utils/Names.h"

#include "base/Text.h"

#include <algorithm>

namespace Utils {
namespace {

bool IsNameCharacter(char32_t character) {
    return Text::IsLetterOrDigit(character) || Text::IsWhiteSpace(character) || character == U'_' || character == U'-';
}

} // namespace

bool IsValidNickName(std::string_view name) {
    return name != "Player" && name != "player" && Text::Utf16Length(name) > 2;
}

std::string ValidateName(std::string_view name, int limit) {
    std::u32string kept = Text::Decode(name);
    std::erase_if(kept, [](char32_t c) { return !IsNameCharacter(c) || c == U'\t' || c == U'\n'; });
    kept.erase(kept.begin(), std::ranges::find_if(kept, Text::IsLetterOrDigit));
    return Text::Utf16Prefix(Text::Trim(Text::Encode(kept)), limit);
}

char32_t ValidateNameChar(const std::string& text, int index, char32_t added) {
    if (index == 0 && !Text::IsLetterOrDigit(added)) return U'\0';
    return InputLetterDigitSpace(text, index, added);
}

char32_t InputLetterDigitSpace(const std::string&, int, char32_t added) {
    return IsNameCharacter(added) ? added : U'\0';
}

} // namespace Utils
