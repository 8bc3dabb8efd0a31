#pragma once
#include "engine/scene/Component.h"

/// The record that fills one kind of banner; each banner derives its own.
struct NotificationBaseInfo {
    virtual ~NotificationBaseInfo() = default;
};

/// A banner of the menus that the notification manager fills and shows, one at a time. `T` is its record.
/// Its show animations are routines of its own, so a hidden banner never finishes one later.
template <class T> class NotificationBase : public Engine::Component {
    static_assert(std::is_base_of_v<NotificationBaseInfo, T>);

public:
    /// Seconds that it stays after the manager's own animation.
    float Duration() const { return _duration; }

    virtual void SetUp(const T& /*notificationInfo*/) {}
    /// Starts its own animation after that many seconds.
    virtual void Show(float /*delay*/) {}

protected:
    NotificationBase() = default;

    static constexpr float DefaultDuration = 3.0f;
    float _duration = DefaultDuration;
};
