#pragma once
#include "combat/ultimates/Ultimate.h"

/// An ultimate that does one thing, once the hero's duration has passed.
class WindUpUltimate : public Ultimate {
    ENGINE_COMPONENT(WindUpUltimate)

public:
    void UpdateUltimate() final;

protected:
    /// It has to end the ultimate, at once or through `Recover`.
    virtual void Fire() = 0;
    virtual bool HoldsFire() const { return false; }
};
