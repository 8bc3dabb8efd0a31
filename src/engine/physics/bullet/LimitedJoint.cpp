#include "engine/physics/bullet/LimitedJoint.h"

namespace Engine::Bullet {
namespace {

/// A body slower than these, in metres and radians a second, is settling rather than falling or struck.
constexpr btScalar CalmSpeed = 0.5f;
constexpr btScalar CalmSpin = 1;
/// How much faster, in radians a second, an axis would have to turn toward a limit within the step before that
/// limit could push.
constexpr btScalar LimitMargin = 2;
/// Past a limit by more than this, in radians, an axis counts as held there in the library's linear rows.
constexpr btScalar PastLimit = 1e-3f;
/// The library's kind of a limit with two sides, and the kinds for one that is past a side or not.
constexpr int BothSides = 4, Past = 1, Free = 0;

bool IsCalm(const btRigidBody& body) {
    return body.getLinearVelocity().length2() < CalmSpeed * CalmSpeed &&
           body.getAngularVelocity().length2() < CalmSpin * CalmSpin;
}

} // namespace

void SettlingIslands::Find(std::span<btRigidBody* const> bodies) {
    _settles.assign(bodies.size(), true);
    for (const btRigidBody* body : bodies) {
        const int island = body->getIslandTag();
        if (island >= 0 && island < std::ssize(_settles) && !IsCalm(*body)) _settles[island] = false;
    }
}

bool SettlingIslands::Settles(const btRigidBody& body) const {
    if (body.isStaticOrKinematicObject()) return true;
    const int island = body.getIslandTag();
    return island >= 0 && island < std::ssize(_settles) && _settles[island];
}

LimitedJoint::LimitedJoint(btRigidBody& own, btRigidBody& other, const btTransform& ownFrame,
                           const btTransform& otherFrame, const btContactSolverInfo& settings,
                           const SettlingIslands& islands)
    : btGeneric6DofSpring2Constraint(own, other, ownFrame, otherFrame), _settings(settings), _islands(islands) {}

void LimitedJoint::getInfo1(btConstraintInfo1* info) {
    btGeneric6DofSpring2Constraint::getInfo1(info);
    _kept.fill(Kept::Both);
    if (!_islands.Settles(m_rbA) || !_islands.Settles(m_rbB)) return;
    for (int axis = 0; axis < 3; ++axis) {
        _kept[axis] = Choose(axis);
        if (_kept[axis] == Kept::Both) continue;
        info->m_numConstraintRows -= _kept[axis] == Kept::Neither ? 2 : 1;
        // The library writes no row for a limit of this kind, and still reads whether it is past a side.
        btRotationalLimitMotor2& limit = m_angularLimits[axis];
        const bool past = limit.m_currentLimitError < -PastLimit || limit.m_currentLimitErrorHi > PastLimit;
        limit.m_currentLimit = past ? Past : Free;
    }
}

LimitedJoint::Kept LimitedJoint::Choose(int axis) const {
    const btRotationalLimitMotor2& limit = m_angularLimits[axis];
    // Stops of its own would close on their limits at another rate than the solver's.
    const int ownStops =
        (m_flags >> ((axis + 3) * BT_6DOF_FLAGS_AXIS_SHIFT2)) & (BT_6DOF_FLAGS_ERP_STOP2 | BT_6DOF_FLAGS_CFM_STOP2);
    if (limit.m_currentLimit != BothSides || limit.m_enableMotor || limit.m_enableSpring || limit.m_bounce != 0 ||
        ownStops != 0)
        return Kept::Both;
    // As the rows read it: how fast the axis turns away from its lower side, and how fast each side lets it close.
    const btScalar closing = _settings.m_erp / _settings.m_timeStep;
    const btVector3& along = m_calculatedAxis[axis];
    const btScalar turning = m_rbA.getAngularVelocity().dot(along) - m_rbB.getAngularVelocity().dot(along);
    const bool lower = !(turning + closing * limit.m_currentLimitError > LimitMargin);
    const bool upper = !(-closing * limit.m_currentLimitErrorHi - turning > LimitMargin);
    if (lower && upper) return Kept::Both;
    return lower ? Kept::Lower : upper ? Kept::Upper : Kept::Neither;
}

void LimitedJoint::getInfo2(btConstraintInfo2* info) {
    const btScalar globalCfm = info->cfm[0];
    int row = 0;
    // The library's order of the axes, which it takes in turn.
    for (int axis = 0; axis < 3; ++axis)
        if (_kept[axis] == Kept::Lower || _kept[axis] == Kept::Upper) WriteOneLimit(*info, row++, axis, globalCfm);
    if (row == 0) return btGeneric6DofSpring2Constraint::getInfo2(info);

    btConstraintInfo2 rest = *info;
    for (btScalar** column : {&rest.m_J1linearAxis, &rest.m_J1angularAxis, &rest.m_J2linearAxis, &rest.m_J2angularAxis,
                              &rest.m_constraintError, &rest.cfm, &rest.m_lowerLimit, &rest.m_upperLimit})
        *column += row * info->rowskip;
    rest.cfm[0] = globalCfm;
    btGeneric6DofSpring2Constraint::getInfo2(&rest);
}

// The library's two rows are worked out aside, as it would for the step, and the one kept is copied.
void LimitedJoint::WriteOneLimit(btConstraintInfo2& info, int row, int axis, btScalar globalCfm) {
    constexpr int Skip = 4;
    std::array<std::array<btScalar, 2 * Skip>, 8> aside{};
    btConstraintInfo2 both = info;
    both.m_J1linearAxis = aside[0].data();
    both.m_J1angularAxis = aside[1].data();
    both.m_J2linearAxis = aside[2].data();
    both.m_J2angularAxis = aside[3].data();
    both.m_constraintError = aside[4].data();
    both.cfm = aside[5].data();
    both.m_lowerLimit = aside[6].data();
    both.m_upperLimit = aside[7].data();
    both.rowskip = Skip;

    btRotationalLimitMotor2 limit = m_angularLimits[axis];
    limit.m_currentLimit = BothSides;
    limit.m_stopERP = info.erp;
    limit.m_stopCFM = globalCfm;
    btVector3 along = m_calculatedAxis[axis];
    const btTransform& transA = m_rbA.getCenterOfMassTransform();
    const btTransform& transB = m_rbB.getCenterOfMassTransform();
    get_limit_motor_info2(&limit, transA, transB, m_rbA.getLinearVelocity(), m_rbB.getLinearVelocity(),
                          m_rbA.getAngularVelocity(), m_rbB.getAngularVelocity(), &both, 0, along, 1);

    const int from = _kept[axis] == Kept::Lower ? 0 : Skip;
    const int to = row * info.rowskip;
    for (int i = 0; i < 3; ++i) {
        info.m_J1angularAxis[to + i] = both.m_J1angularAxis[from + i];
        info.m_J2angularAxis[to + i] = both.m_J2angularAxis[from + i];
    }
    info.m_constraintError[to] = both.m_constraintError[from];
    info.cfm[to] = both.cfm[from];
    info.m_lowerLimit[to] = both.m_lowerLimit[from];
    info.m_upperLimit[to] = both.m_upperLimit[from];
}

} // namespace Engine::Bullet
