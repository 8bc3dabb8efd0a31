/*
 * Ties the names of sounds to the calls of Engine::Sound. A reference holds just a name, which is
 * written to content as text and read back into the same type, and the short methods hand that
 * name to the engine at the moment of the call. Banks alone carry state: LoadSync and LoadAsync
 * both pass through BeginLoad and end in OnLoadCallback, and Unload brings the status back.
 */
#include "presentation/audio/SoundReferences.h"

#include "base/Json.h"
#include "engine/audio/Sound.h"

using Engine::SceneObject;
namespace Sound = Engine::Sound;

// Read takes the text as it is and does not ask whether the sound data knows the name; that shows
// only through IsValid.
#define STORED_AS_NAME(Type)                                                                                           \
    Json ValueCodec<Type>::Write(const Type& value) {                                                                  \
        return value.Name();                                                                                           \
    }                                                                                                                  \
    Type ValueCodec<Type>::Read(const Json& json) {                                                                    \
        return Type(json.AsText());                                                                                    \
    }

STORED_AS_NAME(SoundEvent)
STORED_AS_NAME(SoundSwitch)
STORED_AS_NAME(SoundState)
STORED_AS_NAME(SoundRtpc)
STORED_AS_NAME(SoundBank)

uint32_t SoundReference::Id() const {
    return Sound::IdOf(data);
}

bool SoundEvent::IsValid() const {
    return Sound::HasEvent(Name());
}

bool SoundSwitch::IsValid() const {
    return Sound::HasSwitch(Name());
}

void SoundSwitch::SetSwitch(Ref<SceneObject> audioObject) const {
    Sound::SetSwitch(Name(), audioObject);
}

bool SoundState::IsValid() const {
    return Sound::HasState(Name());
}

void SoundState::SetState() const {
    Sound::SetState(Name());
}

bool SoundRtpc::IsValid() const {
    return Sound::HasParameter(Name());
}

float SoundRtpc::GetValue(Ref<SceneObject> audioObject) const {
    return Sound::Parameter(Name(), audioObject);
}

void SoundRtpc::SetValue(Ref<SceneObject> audioObject, float valueToSet) const {
    // Without an object nothing is set. A value for no object in particular goes through
    // SetGlobalValue.
    if (audioObject) Sound::SetParameter(Name(), valueToSet, audioObject);
}

float SoundRtpc::GetGlobalValue() const {
    return Sound::Parameter(Name());
}

void SoundRtpc::SetGlobalValue(float valueToSet) const {
    Sound::SetParameter(Name(), valueToSet);
}

bool SoundBank::IsValid() const {
    return Sound::HasBank(Name());
}

bool SoundBank::IsHeld() const {
    // Loading counts as held, so a second load cannot start beside the first, and Unload reaches
    // the engine for it too.
    return _currentStatus == BankLoadStatus::Loading || _currentStatus == BankLoadStatus::Loaded;
}

// On true the status is already Loading and blocks further loads, so the caller must start one and
// pass its result to OnLoadCallback. A bank already held gives false and keeps its status.
bool SoundBank::BeginLoad() {
    if (!IsValid()) {
        _currentStatus = BankLoadStatus::FailToLoad;
        return false;
    }
    if (IsHeld()) return false;
    _currentStatus = BankLoadStatus::Loading;
    return true;
}

void SoundBank::LoadSync(bool /*decodeBank*/, bool /*saveDecodedBank*/) {
    if (BeginLoad()) OnLoadCallback(Sound::LoadBank(Name()));
}

void SoundBank::LoadAsync() {
    if (!BeginLoad()) return;
    // The result may come after the bank has gone, so the captured Ref is tested before it is
    // used.
    Sound::LoadBankLater(Name(), [self = Ref(this)](bool succeeded) {
        if (self) self->OnLoadCallback(succeeded);
    });
}

void SoundBank::OnLoadCallback(bool succeeded) {
    _currentStatus = succeeded ? BankLoadStatus::Loaded : BankLoadStatus::FailToLoad;
}

void SoundBank::Unload() {
    if (!IsValid()) {
        _currentStatus = BankLoadStatus::FailToUnload;
        return;
    }
    // After a failed load there is nothing to release, and only the status changes.
    if (IsHeld()) Sound::UnloadBank(Name());
    _currentStatus = BankLoadStatus::Unloaded;
}
