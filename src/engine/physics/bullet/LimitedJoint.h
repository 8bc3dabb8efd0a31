#pragma once
#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace Engine::Bullet {

/// Which islands of the step hold only bodies that settle: slow enough in motion and turn that nothing within the
/// island can strike another hard. Bodies in contact, near enough to touch or joined share an island; a fixture
/// does not move, and kinematic bodies are fixtures to the solver.
class SettlingIslands {
public:
    /// Once the bodies, in the world's order, have their islands for the step.
    void Find(std::span<btRigidBody* const> bodies);
    /// A fixture settles.
    bool Settles(const btRigidBody& body) const;

private:
    std::vector<bool> _settles;
};

/// The library's joint of six axes, asked for no limit row that cannot push in the step. Each limit of a turning axis
/// is a row of its own in every step, whether near or not: it lets the axis close on the limit at a rate that falls
/// with the angle left (the solver's `m_erp` of it a step), and pushes only against what turns faster. While both
/// bodies' island settles, a limit that the axis would have to close on faster than that, by a margin, sits the step
/// out; in a match that is a fifth of the joints' rows. Any other step, and any axis with a motor, spring, bounce or
/// stops of its own, is the library's own.
class LimitedJoint final : public btGeneric6DofSpring2Constraint {
public:
    LimitedJoint(btRigidBody& own, btRigidBody& other, const btTransform& ownFrame, const btTransform& otherFrame,
                 const btContactSolverInfo& settings, const SettlingIslands& islands);

    void getInfo1(btConstraintInfo1* info) override;
    void getInfo2(btConstraintInfo2* info) override;

private:
    enum class Kept : uint8_t { Both, Lower, Upper, Neither };

    Kept Choose(int axis) const;
    /// Writes the one row of `axis` that is kept, as the library writes it, at `row`.
    void WriteOneLimit(btConstraintInfo2& info, int row, int axis, btScalar globalCfm);

    const btContactSolverInfo& _settings;
    const SettlingIslands& _islands;
    /// Of each turning axis's two limit rows, for the step being set up.
    std::array<Kept, 3> _kept{};
};

} // namespace Engine::Bullet
