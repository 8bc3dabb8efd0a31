#pragma once
#include "engine/scene/Component.h"
#include "presentation/audio/AudioCollection.h"

/// What every `AudioPlayer` does whatever its collection's type. A subclass that overrides a hook calls the base's.
class AudioPlayerBase : public Engine::Component {
    ENGINE_COMPONENT(AudioPlayerBase)

public:
    /// Takes the collection, unless it holds it already.
    virtual void InitializePlayer();
    /// Releases the collection if it took it, unless its timing is `Custom`.
    virtual void FinalizePlayer();

    void OnCreated() override;
    void OnStarted() override;
    void OnDestroyed() override { FinalizePlayer(); }

protected:
    void PostEvent(const SoundEvent& eventToPost) const;
    static void PostEvent(const SoundEvent& eventToPost, Ref<Engine::SceneObject> object);

private:
    virtual Ref<AudioCollection> Collection() const = 0;

    bool _holdsCollection = false;
};

/// Holds a collection for as long as it lives, and posts its events on its own object.
/// A direct subclass lists the field: `DESCRIBE(HudAudioPlayer, FIELDS(audioCollection))`.
template <class T> class AudioPlayer : public AudioPlayerBase {
protected:
    /// Posts an event that only a subclass of the collection has; nothing when it is of another kind.
    template <class Subclass> void PostIfPresent(SoundEvent Subclass::* event) const {
        if (const Ref<Subclass> collection = audioCollection.template As<Subclass>()) PostEvent((*collection).*event);
    }

    Ref<T> audioCollection;

private:
    Ref<AudioCollection> Collection() const final { return audioCollection; }
};
