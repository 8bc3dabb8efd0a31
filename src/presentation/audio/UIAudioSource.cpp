/*
 * Plays interface sounds through one shared audio source, found or made at the first sound and
 * then kept in a static reference. Both Play overloads check the clip and the quitting state
 * first, so that neither creates an object for nothing or during shutdown.
 */
#include "presentation/audio/UIAudioSource.h"

#include "base/Fields.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/Scenes.h"

using namespace Engine;

DESCRIBE(UIAudioSource, ADDED_BY_CODE)

Ref<AudioSource> UIAudioSource::GetAudioSource() {
    // An empty reference leads to a new search, so the marker is looked up again only when there
    // is no source to use.
    if (_audioSource) return _audioSource;
    Ref<UIAudioSource> marker = Scenes::FindComponent<UIAudioSource>();
    if (!marker) {
        marker = SceneObject::Create("UIAudioSource")->AddComponent<UIAudioSource>();
        marker->GetObject().KeepAcrossScenes();
    }
    return _audioSource = marker->GetObject().GetOrAddComponent<AudioSource>();
}

void UIAudioSource::Play(Ref<AudioClip> clip) {
    if (clip && !World::IsQuitting()) GetAudioSource()->PlayOneShot(clip);
}

void UIAudioSource::Play(const Framework::AudioClipInfo& clipInfo) {
    if (clipInfo.Clip() && !World::IsQuitting())
        Framework::AudioSourceExtensions::PlayOneShot(*GetAudioSource(), clipInfo);
}
