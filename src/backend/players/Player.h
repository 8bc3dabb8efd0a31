#pragma once
#include "base/JsonMapping.h"
#include "data/user/PrivateProfile.h"

namespace HandlerResponses {
struct LoadoutResponse;
struct UserProfileResponse;
} // namespace HandlerResponses

namespace Backend {

class Database;

/// A player's stored record: the same model that the client keeps, changed by the same rules, and beside it what each
/// service notes about the player. The table's other columns (name, region, trophies, clan) follow it, for searches.
class Player {
public:
    static void DefineTable(Database& database);
    static std::optional<Player> Load(Database& database, UniqueId id);
    explicit Player(const HandlerResponses::UserProfileResponse& record);

    UniqueId Id() const { return _profile->PublicId(); }
    User::PrivateProfile& Profile() const { return *_profile; }

    /// A service's own described record, stored under its type's name; a default one at first.
    template <class T> T& Notes() { return *static_cast<T*>(NotesOf(TypeOf<T>())); }

    /// The profile as an answer carries it, without a token and without what other services add.
    HandlerResponses::UserProfileResponse ToRecord() const;
    static HandlerResponses::LoadoutResponse ToRecord(const User::Loadout& loadout);

    /// Writes nothing when nothing has changed.
    void Save(Database& database);

    /// The device's region code at the last login.
    std::string region;

private:
    void* NotesOf(const TypeInfo& type);
    /// The stored notes' text, with what was read of them as it is now: those stored keep their place, and new ones
    /// follow in the order they were first asked for.
    void AppendNotes(std::string& out) const;

    std::shared_ptr<User::PrivateProfile> _profile;
    /// As read; those in `_notes` are written from there.
    Json _storedNotes = Json::Object();
    std::vector<std::pair<const TypeInfo*, std::shared_ptr<void>>> _notes;
    std::string _storedText;
};

} // namespace Backend
