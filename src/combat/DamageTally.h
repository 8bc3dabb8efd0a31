#pragma once
#include "base/Ref.h"

#include <utility>
#include <vector>

class Damageable;
class PlayerController;

/// Sums the damage that a beam or a cloud deals in every step, and shows its owner one number for each target.
class DamageTally {
public:
    static constexpr float ReportSeconds = 0.5f;

    void Add(Ref<Damageable> target, float amount);
    /// One physics step. A sum of `fullDamage` is shown at full strength. `owner` may be gone.
    void Step(Ref<PlayerController> owner, float fullDamage);

private:
    std::vector<std::pair<Ref<Damageable>, float>> _damages;
    float _showDamageTimer = 0;
};
