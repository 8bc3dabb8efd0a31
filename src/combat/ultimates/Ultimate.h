#pragma once
#include "engine/scene/Component.h"

class LocalUltimate;
class PlayerController;
class UltimateManager;
struct CharacterParams;

/// The simulation of a hero's ultimate. It acts on the server or offline only; clients see the views and whatever it
/// spawns.
class Ultimate : public Engine::Component {
    ENGINE_COMPONENT(Ultimate)

public:
    /// Raised by the ability once it has done its work, but not when its owner dies.
    Event<Ref<Ultimate>> EventEnded;

    /// `localUltimate` is empty on copies that have no first-person view.
    void Setup(PlayerController& player, Ref<LocalUltimate> localUltimate);

    /// In `Time::Now` seconds.
    float StartedTime() const { return _startedTime; }
    void SetStartedTime(float time) { _startedTime = time; }
    /// While set, the abilities that honour it hold their fire.
    bool WaitForTutorial() const { return _waitForTutorial; }
    void SetWaitForTutorial(bool wait) { _waitForTutorial = wait; }

    /// One physics step while it is in use, on every copy.
    virtual void UpdateUltimate() = 0;
    /// On the server or offline. An override calls this one first: it marks the ability active and notes the time.
    virtual void Activate();
    /// On every copy. This one stops an active ability and clears its mark on the HUD.
    virtual void PlayerDied();

protected:
    bool HasAuthority() const { return isServer || isSinglePlayer; }
    /// Whether `UpdateUltimate` has anything to do on this copy.
    bool IsRunningHere() const { return _isActive && HasAuthority(); }
    float SecondsSinceStart() const;
    /// The hero's duration, skill damage and skill range.
    const CharacterParams& Attributes() const;

    // Each of these reaches every client from the server, and acts on the spot offline.

    /// The views show the shot.
    void AnnounceFired() const;
    /// The owner's card on the HUD shows the ultimate in use, until `ClearHudMark`.
    void MarkHud() const;
    void ClearHudMark() const;

    /// Stops the ability and raises `EventEnded`.
    void End();
    enum class HudMark { Leave, Clear };
    /// Ends it a second from now, unless its owner dies first.
    Routine Recover(HudMark mark);
    /// Lets the owner move and aim, on every copy.
    void EnableMovement() const;

    bool isClient = false;
    bool isServer = false;
    bool isLocalPlayer = false;
    bool isSinglePlayer = false;
    bool isBot = false;
    bool _isActive = false;

    Ref<PlayerController> _player;
    Ref<UltimateManager> _ultimateManager;
    Ref<Engine::SceneObject> _shootOrigin;
    Ref<LocalUltimate> _ultimateModel;

private:
    float _startedTime = 0;
    bool _waitForTutorial = false;
};
