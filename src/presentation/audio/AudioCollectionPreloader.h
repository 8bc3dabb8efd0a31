#pragma once
#include "engine/scene/Component.h"
#include "presentation/audio/AudioCollection.h"

/// Holds collections for as long as it lives, for features whose own players come and go.
class AudioCollectionPreloader final : public Engine::Component {
    ENGINE_COMPONENT(AudioCollectionPreloader)

public:
    void OnCreated() override { TakeAt(AudioBanksLoadTiming::OnCreated); }
    void OnStarted() override { TakeAt(AudioBanksLoadTiming::OnFirstFrame); }
    void OnDestroyed() override;

private:
    void TakeAt(AudioBanksLoadTiming moment);

    AudioBanksLoadTiming loadTiming = AudioBanksLoadTiming::OnCreated;
    std::vector<Ref<AudioCollection>> collections;
    bool _taken = false;
};
