/*
 * Raises an IK weight while the animator's state asks for it, and passes the target's pose on with
 * that weight.
 */
#include "player/view/HandIk.h"

#include "engine/animation/Animator.h"
#include "engine/scene/Time.h"

namespace {

constexpr int ActionLayer = 2;
constexpr float InfluencePerSecond = 5;

} // namespace

void HandIk::Reach(Engine::Animator& animator, Engine::HumanBone hand) {
    const bool wanted = animator.StateHasTag(ActionLayer, "UseIK");
    // Full influence takes 0.2 seconds; leaving the state drops it to 0 at once.
    influence = wanted ? Math::Clamp01(influence + Engine::Time::Delta() * InfluencePerSecond) : 0;
    if (wanted && target) animator.ReachFor(hand, target->Position(), target->Rotation(), influence);
}
