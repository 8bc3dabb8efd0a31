#pragma once
#include "base/Ref.h"

#include <optional>
#include <string_view>

class PlayerController;

/// A moment that a match server arranges on request, so that tests can see what the clients show of it without waiting
/// for luck. `double-kill`: the first shot of the first human player kills two enemies at once, bots before humans.
/// `charged-ultimate`: every human player's ultimate is ready whenever it is not in use, as a fight could leave it.
/// `endless`: no score ends the match, only its clock, so that many matches started in turn all play at once.
class MatchDrill {
public:
    /// The names that `Named` knows.
    static constexpr std::string_view Names[] = {"double-kill", "charged-ultimate", "endless"};

    /// Empty for an empty name; throws `std::invalid_argument` for an unknown one.
    static std::optional<MatchDrill> Named(std::string_view name);

    /// One frame of the server.
    void Step();

private:
    enum class Kind { DoubleKill, ChargedUltimate, Endless };

    explicit MatchDrill(Kind kind) : _kind(kind) {}
    void StepDoubleKill();
    void KillTwoEnemiesOf(PlayerController& killer);
    void ChargeHumans();
    void Charge(PlayerController& player);

    Kind _kind;
    /// The first human player seen armed in the match.
    Ref<PlayerController> _shooter;
    /// The shooter's rounds when first seen in play; one fewer is the first shot.
    int _roundsAtStart = -1;
    bool _done = false;
};
