/*
 * Masks forbidden words and links in chat text, keeps the list of muted players and remembers
 * which channel was shown before the current one. These parts share no state; the two maskers have
 * the test for a word character in common. Word masking looks up whole words in a set of
 * normalised keys, built on first use and again after the remote configuration changes. Link
 * masking scans the decoded characters from left to right and copies whatever is no address.
 */
#include "social/chat/ChatFilters.h"

#include "base/Fields.h"
#include "base/JsonMapping.h"
#include "base/Log.h"
#include "base/Text.h"
#include "core/services/RemoteConfig.h"
#include "engine/assets/Preferences.h"

DESCRIBE(ChatBlackList::Config, FIELDS(Enabled, Words))

namespace {

constexpr std::string_view Mask = "***";

bool IsWordCharacter(char32_t character) {
    return Text::IsLetterOrDigit(character) || character == U'_';
}

/// The word in lower case, with all but its letters, digits and underscores taken out.
std::string KeyOf(std::string_view word) {
    // Listed words and typed words both pass through here, so "B-a.d!" and "bad" give the same
    // key, "bad".
    std::u32string kept;
    for (const char32_t character : Text::Decode(Text::ToLower(word)))
        if (IsWordCharacter(character)) kept += character;
    return Text::Encode(kept);
}

} // namespace

const std::shared_ptr<ChatBlackList::Config>& ChatBlackList::Config::Default() {
    static const auto config = std::make_shared<Config>(Config{.Words = DefaultWords()});
    return config;
}

ChatBlackList::ChatBlackList() {
    // A change only marks the set as stale. The next `Filter` does the rebuild, so several changes
    // in a row cost one.
    Vexlo::Modules::RemoteConfig::Changed.Add(this, &ChatBlackList::RebuildSet);
}

std::shared_ptr<ChatBlackList::Config> ChatBlackList::GetConfig() {
    return Vexlo::Modules::RemoteConfig::Get<Config>("ChatBlackList", Config::Default());
}

std::string ChatBlackList::Filter(std::string_view text) {
    if (!_wordsSet || _rebuildSet) {
        _wordsSet.emplace();
        for (const std::string& word : GetConfig()->Words) _wordsSet->insert(KeyOf(word));
        _rebuildSet = false;
    }
    std::string filtered;
    for (const std::string& word : Text::Split(text, ' ')) {
        // Whole keys are compared: with "bad" listed, "Bad! badly" gives "*** badly ". The mask
        // also replaces the punctuation attached to the word.
        filtered += _wordsSet->contains(KeyOf(word)) ? Mask : std::string_view(word);
        filtered += ' ';
    }
    return filtered;
}

void PlayerBanList::Load() {
    if (!Engine::Preferences::Has(BannedSaveKey)) return;
    try {
        // The assignment comes after parsing and conversion have succeeded, so a failure leaves
        // the list in memory as it was.
        _bannedPlayers =
            FromJson<std::map<UniqueId, DateTime>>(Json::Parse(Engine::Preferences::GetText(BannedSaveKey)));
    } catch (const std::exception& failure) {
        Log::Warning("The muted players could not be read: {}", failure.what());
        return;
    }
    const DateTime now = Clock::UtcNow();
    std::erase_if(_bannedPlayers, [now](const auto& entry) { return entry.second < now; });
}

void PlayerBanList::Save() const {
    if (_bannedPlayers.empty()) return;
    Engine::Preferences::SetText(BannedSaveKey, ToJson(_bannedPlayers).ToString());
    Engine::Preferences::Save();
}

bool PlayerBanList::IsBanned(UniqueId publicId) const {
    const auto found = _bannedPlayers.find(publicId);
    // The time is compared here as well, because a mute can end after `Load` has cleared out the
    // old ones.
    return found != _bannedPlayers.end() && found->second > Clock::UtcNow();
}

std::vector<UniqueId> PlayerBanList::BannedIds() const {
    std::vector<UniqueId> ids;
    ids.reserve(_bannedPlayers.size());
    for (const auto& [id, until] : _bannedPlayers) ids.push_back(id);
    return ids;
}

// Going from LOCAL to CLAN to FRIENDLY_BATTLE leaves CLAN as the previous state but LOCAL as the
// previous global, which changes only on leaving LOCAL or GLOBAL. Both must be taken before the
// current state is overwritten.
void ChatState::Set(Type newState) {
    _previousState = _chatStateInternal;
    if ((_chatStateInternal & (LOCAL | GLOBAL)) != 0) _previousGlobal = _chatStateInternal;
    _chatStateInternal = newState;
}

namespace Chat {
namespace {

bool IsLinkWord(char32_t character) {
    return IsWordCharacter(character) || character == U'-';
}

bool IsIn(char32_t character, std::u32string_view set) {
    return set.find(character) != std::u32string_view::npos;
}

/// The characters that an address may carry after its host, and those that it may end with.
constexpr std::u32string_view TailCharacters = U"-.,@?^=%&amp;:/~+#", EndCharacters = U"-@?^=%&amp;/~+#";

/// The end of a word of letters, digits, "_" and "-" from `at`, or `at` for none.
size_t WordEnd(std::u32string_view text, size_t at) {
    while (at < text.size() && IsLinkWord(text[at])) ++at;
    return at;
}

/// The end of the address that starts at `start`, if one does: an optional scheme, dotted words and a tail.
std::optional<size_t> LinkEnd(std::u32string_view text, size_t start) {
    for (const std::u32string_view scheme : {U"https://", U"http://", U""}) {
        if (text.substr(start, scheme.size()) != scheme) continue;
        const size_t host = start + scheme.size();
        size_t end = WordEnd(text, host);
        if (end == host) continue;
        bool dotted = false;
        while (end < text.size() && text[end] == U'.') {
            const size_t next = WordEnd(text, end + 1);
            // A dot without a word behind it does not belong to the host, so "end." stays undotted
            // and is no address.
            if (next == end + 1) break;
            end = next;
            dotted = true;
        }
        if (!dotted) continue;
        // `tail` runs over all that an address may carry, while `lastEnd` remembers the last
        // character it may end with. In "a.b/c, ok" the tail passes the comma, but the address
        // ends after "c", so the comma survives the masking.
        size_t tail = end, lastEnd = end;
        for (; tail < text.size() && (IsLinkWord(text[tail]) || IsIn(text[tail], TailCharacters)); ++tail)
            if (IsLinkWord(text[tail]) || IsIn(text[tail], EndCharacters)) lastEnd = tail + 1;
        return lastEnd;
    }
    return std::nullopt;
}

} // namespace

std::string MaskLinks(std::string_view text) {
    const std::u32string characters = Text::Decode(text);
    std::u32string masked;
    for (size_t at = 0; at < characters.size();) {
        // A match covers at least a word, a dot and a word, so `at` advances in each branch and
        // the loop ends.
        if (const auto end = LinkEnd(characters, at)) {
            masked += U"***";
            at = *end;
        } else if (IsLinkWord(characters[at])) {
            // No later start inside this word can find a dot that this one did not.
            const size_t end = WordEnd(characters, at);
            masked.append(characters, at, end - at);
            at = end;
        } else {
            masked += characters[at++];
        }
    }
    return Text::Encode(masked);
}

} // namespace Chat
