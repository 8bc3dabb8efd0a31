#pragma once
#include "engine/assets/DataAsset.h"

#include <map>
#include <vector>

namespace Engine {

class AudioClip;

/// What posting an event does.
struct SoundEventData {
    DESCRIBED(SoundEventData)

    Ref<AudioClip> play;
    /// In place of `play`: a switch or state group, and the clip for each of its values.
    std::string by;
    std::map<std::string, Ref<AudioClip>> cases;

    std::string bus = "effects";
    float volume = 1;
    /// In metres, how far it is heard from its object; 0 for a sound that comes from nowhere.
    float range = 0;
    /// Each playing is up to this share higher or lower.
    float pitchSpread = 0;
    /// How many may sound at once on one object; the oldest gives way. A loop never plays twice on one object.
    int limit = 6;

    /// An event of the same bank, whose sounds on the same object end.
    std::string stop;
    /// The seconds over which the sound comes in, or the stopped one goes.
    float fade = 0;
    /// Buses.
    std::string mute, unmute;
};

/// Events that are loaded together. The bank "a/b" is the asset "sounds/banks/a/b"; its event "c" is named "a/b.c".
class SoundBankData final : public DataAsset {
    DESCRIBED(SoundBankData)

public:
    static constexpr std::string_view Folder = "sounds/banks/";

    std::map<std::string, SoundEventData, std::less<>> events;
};

struct SoundBus {
    DESCRIBED(SoundBus)

    std::string parent;
    /// The parameter that scales it, if any.
    std::string volume;
};

/// The resource "SoundMixer": what all banks share.
class SoundMixer final : public DataAsset {
    DESCRIBED(SoundMixer)

public:
    using Groups = std::map<std::string, std::vector<std::string>, std::less<>>;

    std::map<std::string, SoundBus, std::less<>> buses;
    /// With their first values.
    std::map<std::string, float, std::less<>> parameters;
    /// A switch is set on an object, a state globally; both are named "group.value".
    Groups switches, states;
};

} // namespace Engine
