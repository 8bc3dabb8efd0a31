/*
 * Keeps the active animation players in one shared list and steps them once per frame. A player
 * joins the list when it is enabled, is put away once its object is inactive, and leaves the list
 * in the sweep that ends the frame's pass. Within one step the order is fixed: advance while
 * gathering events, pose, then send the events, so a receiver finds the objects already posed.
 */
#include "engine/animation/AnimationPlayer.h"

#include "base/Fields.h"
#include "base/Log.h"
#include "engine/animation/PoseMixer.h"
#include "engine/render/RenderDevice.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/Time.h"

namespace Engine {

DESCRIBE(AnimationPlayer, FIELDS(_speed, _posing, _unscaledTime), PROPERTIES(Speed))

namespace {

/// Disabled players stay listed while their object is active, because no hook tells them when that ends.
std::vector<Ref<AnimationPlayer>> players;

} // namespace

void UpdateAnimationPlayers() {
    // An event may enable further players, which then pose in this same frame.
    for (size_t i = 0; i < players.size(); ++i) {
        // Held by value, because an event that enables another player may grow `players` and move
        // its elements.
        const Ref<AnimationPlayer> player = players[i];
        if (!player) continue;
        try {
            if (!player->GetObject().ActiveInHierarchy())
                player->PutAway();
            else if (player->Enabled())
                player->Update(player->_unscaledTime ? Time::UnscaledDelta() : Time::Delta());
        } catch (...) {
            // The catch sits inside the loop, so one failing player does not stop the others. An
            // event may have destroyed the player before the throw, hence the test.
            Log::Fault(player ? player->GetObject().Path() : "animation");
        }
    }
    // Erasing waits until the loop is over, so that the index above stays valid.
    std::erase_if(players, [](Ref<AnimationPlayer> player) {
        if (player) player->_listed = player->_inUse;
        return !player || !player->_listed;
    });
}
ENGINE_SYSTEM(Animation, UpdateAnimationPlayers)

AnimationPlayer::AnimationPlayer() : _mixer(std::make_unique<PoseMixer>()) {}
AnimationPlayer::~AnimationPlayer() = default;

void AnimationPlayer::OnEnabled() {
    _inUse = true;
    // A player that was disabled and enabled again is still listed; a second entry would advance
    // it twice a frame.
    if (!std::exchange(_listed, true)) players.emplace_back(this);
}

void AnimationPlayer::OnDisabled() {
    if (!GetObject().ActiveInHierarchy()) PutAway();
}

void AnimationPlayer::PutAway() {
    // Both `OnDisabled` and the frame loop come here, and the exchange lets `OnPutAway` run once
    // for each time in use.
    if (std::exchange(_inUse, false)) OnPutAway();
}

void AnimationPlayer::Update(float seconds) {
    std::vector<AnimationEvent> events;
    Advance(seconds * _speed, events);
    // An event may destroy this player; the reference then turns empty and the remaining events
    // are dropped.
    const Ref<AnimationPlayer> self = this;
    if (_posing == Posing::Always || RenderDevice::Current().Draws()) Pose();
    for (const AnimationEvent& event : events) {
        if (self) Send(event);
    }
}

const MethodInfo* AnimationPlayer::FindEventMethod(const Component& receiver, const AnimationEvent& event) {
    for (const MethodInfo& method : receiver.Type().methods) {
        const auto& parameters = method.parameters;
        const bool takesText = parameters.size() == 1 && *parameters[0].id == typeid(std::string*);
        if (method.name == event.call && (parameters.empty() || takesText)) return &method;
    }
    return nullptr;
}

void AnimationPlayer::Send(const AnimationEvent& event) {
    for (const Ref<Component> receiver : GetComponents<Component>()) {
        const MethodInfo* method = receiver ? FindEventMethod(*receiver, event) : nullptr;
        if (!method) continue;
        // Each receiver gets its own copy, so one that alters the text does not change what the
        // next one reads.
        std::string text = event.text;
        void* const arguments[] = {&text};
        method->Invoke(receiver->Address(), arguments);
    }
}

} // namespace Engine
