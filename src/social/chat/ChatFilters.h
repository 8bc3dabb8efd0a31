#pragma once
#include "base/DateTime.h"
#include "base/Described.h"
#include "base/Event.h"
#include "core/UniqueId.h"

#include <map>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

/// Masks forbidden words in what the player sends. The words come from the remote configuration, or a list of its own.
class ChatBlackList final : public Tracked {
public:
    struct Config {
        DESCRIBED(Config)
        static const std::shared_ptr<Config>& Default();
        bool Enabled = false;
        std::vector<std::string> Words;
    };

    ChatBlackList();

    static std::shared_ptr<Config> GetConfig();
    /// The words masked when the remote configuration names none.
    static std::vector<std::string> DefaultWords();
    void RebuildSet() { _rebuildSet = true; }
    /// Each word split at blanks becomes "***" when its letters and digits, in lower case, are forbidden. The result
    /// ends with a blank.
    std::string Filter(std::string_view text);

private:
    std::optional<std::unordered_set<std::string>> _wordsSet;
    bool _rebuildSet = false;
};

/// The players whose messages this device hides, each until a time. Kept in the preferences.
class PlayerBanList {
public:
    static constexpr const char* BannedSaveKey = "BannedSaveKey";

    /// Keeps what is stored, less the mutes that have ended. A damaged list is reported and left out.
    void Load();
    /// Nothing when the list is empty.
    void Save() const;
    void Ban(UniqueId publicId, DateTime until) { _bannedPlayers[publicId] = until; }
    bool IsBanned(UniqueId publicId) const;
    std::vector<UniqueId> BannedIds() const;

private:
    std::map<UniqueId, DateTime> _bannedPlayers;
};

/// The channel that the chat shows, and the room of the chat tab that was left last.
class ChatState {
public:
    enum Type { LOCAL = 1, GLOBAL = 2, CLAN = 4, NONE = 8, FRIENDLY_BATTLE = 16 };

    Type Get() const { return _chatStateInternal; }
    Type GetPrevious() const { return _previousState; }
    Type GetPreviousGlobal() const { return _previousGlobal; }
    void Set(Type newState);

private:
    Type _chatStateInternal = NONE, _previousState = NONE, _previousGlobal = GLOBAL;
};

namespace Chat {
/// Every address, and every word with a dot in it, becomes "***". Linear in the text's length.
std::string MaskLinks(std::string_view text);
} // namespace Chat
