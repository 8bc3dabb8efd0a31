#pragma once
#include "base/Described.h"
#include "base/Ref.h"

namespace Engine {
class SceneObject;
}

/// Names one thing of the sound data (docs/sound.md). In content it is written as that name.
class SoundReference {
public:
    SoundReference() = default;
    explicit SoundReference(std::string name) : data(std::move(name)) {}

    const std::string& Name() const { return data; }
    uint32_t Id() const;

private:
    std::string data;
};

class SoundEvent : public SoundReference {
public:
    using SoundReference::SoundReference;

    bool IsValid() const;
};

/// A value of a group that each object sets for itself, such as the ground under a foot.
class SoundSwitch : public SoundReference {
public:
    using SoundReference::SoundReference;

    bool IsValid() const;
    void SetSwitch(Ref<Engine::SceneObject> audioObject) const;
};

/// A value of a group that holds everywhere.
class SoundState : public SoundReference {
public:
    using SoundReference::SoundReference;

    bool IsValid() const;
    void SetState() const;
};

/// A real-time parameter.
class SoundRtpc : public SoundReference {
public:
    using SoundReference::SoundReference;

    bool IsValid() const;
    float GetValue(Ref<Engine::SceneObject> audioObject) const;
    void SetValue(Ref<Engine::SceneObject> audioObject, float valueToSet) const;
    float GetGlobalValue() const;
    void SetGlobalValue(float valueToSet) const;
};

/// Failures show only in its status, and a failed bank may be tried again.
class SoundBank : public SoundReference, public Tracked {
public:
    enum class BankLoadStatus { Unloaded = 0, Loading = 1, Loaded = 2, FailToLoad = 3, FailToUnload = 4 };

    using SoundReference::SoundReference;

    bool IsValid() const;
    BankLoadStatus Status() const { return _currentStatus; }
    void SetStatus(BankLoadStatus status) { _currentStatus = status; }

    /// Our banks are stored decoded, so the two flags change nothing.
    void LoadSync(bool decodeBank, bool saveDecodedBank);
    void LoadAsync();
    /// Also cancels a load that is under way.
    void Unload();

private:
    bool IsHeld() const;
    bool BeginLoad();
    void OnLoadCallback(bool succeeded);

    BankLoadStatus _currentStatus = BankLoadStatus::Unloaded;
};

DECLARE_VALUE_CODEC(SoundEvent);
DECLARE_VALUE_CODEC(SoundSwitch);
DECLARE_VALUE_CODEC(SoundState);
DECLARE_VALUE_CODEC(SoundRtpc);
DECLARE_VALUE_CODEC(SoundBank);
