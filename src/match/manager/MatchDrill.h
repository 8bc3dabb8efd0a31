#pragma once
#include "base/Ref.h"

#include <optional>
#include <string_view>

class PlayerController;

/// A moment that a match server arranges on request, so that tests can see what the clients show of it without waiting
/// for luck. `double-kill`: the first shot of the first human player kills two enemies at once, bots before humans.
class MatchDrill {
public:
    /// Empty for an empty name; throws `std::invalid_argument` for an unknown one.
    static std::optional<MatchDrill> Named(std::string_view name);

    /// One frame of the server; it acts once in each match.
    void Step();

private:
    MatchDrill() = default;
    void KillTwoEnemiesOf(PlayerController& killer);

    Ref<PlayerController> _shooter;
    /// The shooter's rounds when first seen in play; one fewer is the first shot.
    int _roundsAtStart = -1;
    bool _done = false;
};
