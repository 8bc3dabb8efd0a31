#pragma once
#include "base/Event.h"

namespace Vexlo {

/// The player id that the service modules share, kept in the preferences.
class PlayerProfile {
public:
    /// One stored text with a change event.
    class PlayerInfo {
    public:
        explicit PlayerInfo(std::string key) : Key(std::move(key)) {}

        std::string Info() const;
        /// The empty text is ignored.
        void SetInfo(const std::string& value);
        bool InfoAsBool() const { return Info() == "True"; }
        void SetInfoAsBool(bool value) { SetInfo(value ? "True" : "False"); }

        const std::string Key;
        Event<> Changed;
    };

    /// Empty before the first login.
    static std::string PlayerId() { return playerId.Info(); }
    static void SetPlayerId(const std::string& id) { playerId.SetInfo(id); }
    static Event<>& PlayerIdChanged() { return playerId.Changed; }

private:
    static PlayerInfo playerId;
};

namespace Modules::DRAVO {

inline std::string GetPlayerId() {
    return PlayerProfile::PlayerId();
}

} // namespace Modules::DRAVO
} // namespace Vexlo
