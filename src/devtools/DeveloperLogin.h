#pragma once
#include "core/UniqueId.h"
#include "engine/scene/Component.h"

class BotDifficultyData;

/// Lets a developer scene be the first: it makes the application object, which then stays in the scene once it has
/// logged in. Without a back end it plays as the built-in offline profile. It outlives its scene, for tools to call.
class DeveloperLogin final : public Engine::Component {
    ENGINE_COMPONENT(DeveloperLogin)

public:
    /// Puts these into the first loadout, for the matches played offline. Each is a key such as "rockets", "carbine"
    /// or "grenade"; an empty one leaves its slot alone.
    void Equip(const std::string& hero, const std::string& weapon, const std::string& consumable);

    /// Searches for a match, and joins the room that is found.
    void FindMatch();
    /// Lets the game play the local human, for the rest of this match.
    void AutoPlay();
    /// Hands the local human back to the keys and the mouse.
    void StopAutoPlay();

    /// Gives the experience that the next level needs, as a match's reward would.
    void GainLevel();
    int Level() const;

    /// The player is logged in.
    bool IsReady() const;
    /// The public id, as the back end's operator names the player.
    UniqueId PlayerId() const;
    int Coins() const;
    int Trophies() const;
    int MatchesPlayed() const;

    void OnCreated() override;

private:
    Ref<BotDifficultyData> _autoPlayDifficulty;
};
