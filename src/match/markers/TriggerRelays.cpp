/*
 * Passes trigger entries on as scene events, after filtering them by tag in one component and by
 * player in the other.
 */
#include "match/markers/TriggerRelays.h"

#include "base/Fields.h"
#include "engine/physics/Collider.h"
#include "player/controller/PlayerController.h"

DESCRIBE(SendTriggerEnter, FIELDS(_tagConditions, _onTriggerEnter), PROPERTIES(IsTriggered))
DESCRIBE(OnEnteredCollider, FIELDS(enteredTrigger))
DESCRIBE(BaseBlock, FIELDS(_team))

void SendTriggerEnter::OnTriggerEntered(Engine::Collider& other) {
    if (!_tagConditions.empty() && std::ranges::count(_tagConditions, other.GetObject().Tag()) == 0) return;
    _isTriggered = true;
    _onTriggerEnter.Raise();
}

void OnEnteredCollider::OnTriggerEntered(Engine::Collider& other) {
    // The collider may sit on a child of the player's object, so the search goes up through its
    // parents.
    const Ref<PlayerController> player = other.GetComponentInParents<PlayerController>();
    if (player && player->IsLocalPlayerSinglePlayer()) enteredTrigger.Raise();
}
