#pragma once
#include "engine/physics/ContactListener.h"

#include <vector>

namespace Engine::Bullet {

class Proxy;

/// The pairs of colliders that touch, compared from step to step to tell the listeners what changed.
class Touches {
public:
    enum class Kind { Trigger, Contact };

    explicit Touches(Kind kind) : _kind(kind) {}

    /// `normal` points out of `second`. Of several reports of one pair, the first counts.
    void Add(const Proxy& first, const Proxy& second, Vector3 pointOnFirst = {}, Vector3 pointOnSecond = {},
             Vector3 normal = {});
    /// Ends the step's list and calls the listeners.
    void Announce();
    void Clear();

private:
    struct Side {
        Ref<Collider> collider;
        uint32_t serial;
        Vector3 point;
        Vector3 normal;

        /// Neither destroyed nor disabled since.
        bool IsPresent() const;
    };
    struct Pair {
        Side older, newer;

        std::pair<uint32_t, uint32_t> Key() const { return {older.serial, newer.serial}; }
    };
    enum class News { Began, Held, Ended };

    void TellBoth(const Pair& pair, News news) const;
    void Tell(const Side& side, const Side& other, News news) const;
    /// `heard` picks the side's memo of an object without listeners: 0 for its collider's object, 1 for its owner.
    void TellObject(Ref<SceneObject> object, const Side& side, int heard, const Side& other, News news) const;

    Kind _kind;
    std::vector<Pair> _now, _before;
};

} // namespace Engine::Bullet
