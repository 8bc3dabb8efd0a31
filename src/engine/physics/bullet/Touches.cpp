/*
 * Collects the pairs of colliders reported as touching and, by comparing them with the previous
 * step's, tells listeners which began, held or ended. Add fills a list sorted by serials; Announce
 * looks up each pair in the other list, then makes the current list the previous one. Listeners
 * run inside Announce and may take colliders out, so presence is checked again on the way to each
 * call.
 */
#include "engine/physics/bullet/Touches.h"

#include "base/Log.h"
#include "engine/physics/bullet/Proxy.h"

#include <algorithm>

namespace Engine::Bullet {

// A collider whose serial has changed since the report counts as gone, even if it still exists.
bool Touches::Side::IsPresent() const {
    return collider && ProxyOf(*collider).Serial() == serial;
}

void Touches::Add(const Proxy& first, const Proxy& second, Vector3 pointOnFirst, Vector3 pointOnSecond,
                  Vector3 normal) {
    Pair pair{{first.GetCollider(), first.Serial(), pointOnFirst, -normal},
              {second.GetCollider(), second.Serial(), pointOnSecond, normal}};
    // Serials 9 and 4 are stored as (4, 9) whichever is named first, so both orders give one key.
    if (pair.older.serial > pair.newer.serial) std::swap(pair.older, pair.newer);
    const auto place = std::ranges::lower_bound(_now, pair.Key(), {}, &Pair::Key);
    // Inserting at the lower bound keeps the order that the binary searches in Announce need.
    if (place == _now.end() || place->Key() != pair.Key()) _now.insert(place, pair);
}

void Touches::Announce() {
    for (const Pair& pair : _before)
        if (!std::ranges::binary_search(_now, pair.Key(), {}, &Pair::Key)) TellBoth(pair, News::Ended);
    for (const Pair& pair : _now)
        TellBoth(pair, std::ranges::binary_search(_before, pair.Key(), {}, &Pair::Key) ? News::Held : News::Began);
    std::swap(_now, _before);
    _now.clear();
}

void Touches::Clear() {
    _now.clear();
    _before.clear();
}

void Touches::TellBoth(const Pair& pair, News news) const {
    // Triggers hear no Held and contacts no Ended, which leaves TellObject two cases for each
    // kind.
    if (news == (_kind == Kind::Trigger ? News::Held : News::Ended)) return;
    // An earlier listener may have taken one of them out: only the first to touch a flag gets it.
    if (!pair.older.IsPresent() || !pair.newer.IsPresent()) return;
    Tell(pair.older, pair.newer, news);
    Tell(pair.newer, pair.older, news);
}

void Touches::Tell(const Side& side, const Side& other, News news) const {
    if (!side.collider) return;
    const Ref<SceneObject> object = side.collider->GetObject();
    const Ref<SceneObject> owner = side.collider->Owner();
    TellObject(object, side, 0, other, news);
    if (owner != object) TellObject(owner, side, 1, other, news);
}

void Touches::TellObject(Ref<SceneObject> object, const Side& side, int heard, const Side& other, News news) const {
    if (!object) return;
    // A listener told earlier may have taken the collider out, and its memo with it.
    Proxy::Unheard* unheard = side.collider ? &ProxyOf(*side.collider).unheard.at(heard) : nullptr;
    // A match means that this object had no listeners at this tree version, so the component
    // search is skipped; a new version forces it again.
    const Proxy::Unheard now{object.GetHandle(), object->TreeVersion()};
    if (unheard && *unheard == now) return;
    const std::vector<Ref<ContactListener>> listeners = object->GetComponents<ContactListener>();
    if (unheard) *unheard = listeners.empty() ? now : Proxy::Unheard{};
    for (const Ref<ContactListener> listener : listeners) {
        if (!listener || !other.collider) continue;
        try {
            Collider& collider = *other.collider;
            const Contact contact{collider, collider.Owner(), other.point, other.normal};
            if (_kind == Kind::Trigger && news == News::Began)
                listener->OnTriggerEntered(collider);
            else if (_kind == Kind::Trigger)
                listener->OnTriggerLeft(collider);
            else if (news == News::Began)
                listener->OnContactBegan(contact);
            else
                listener->OnContactHeld(contact);
        } catch (...) {
            // Caught for each listener, so that one that throws does not keep the rest from
            // hearing.
            Log::Fault(fmt::format("a contact of {}", object ? object->Path() : "a destroyed object"));
        }
    }
}

} // namespace Engine::Bullet
