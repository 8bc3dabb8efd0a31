/*
 * Plays named sound events from banks and applies the mixer's switches, states, parameters and
 * buses to them. Post splits a name into bank and event, finds the event among the loaded banks,
 * and lets CarryOut mute, stop and play through Voices. Settings made on an object win over global
 * ones, and those over the mixer's defaults. A bank must be loaded before its events have effect,
 * and each successful LoadBank needs its own UnloadBank. A reset replaces the state that all of
 * this shares.
 */
#include "engine/audio/Sound.h"

#include "base/Files.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/SoundData.h"
#include "engine/audio/Voices.h"
#include "engine/math/Random.h"
#include "engine/scene/FrameLoop.h"

#include <algorithm>
#include <fmt/core.h>
#include <set>
#include <utility>

namespace Engine::Sound {
namespace {

template <class Value> using ByName = std::map<std::string, Value, std::less<>>;

constexpr size_t RememberedPosts = 512;
/// Stops a mixer whose buses are each other's parents.
constexpr int DeepestBus = 8;

/// "weapons/rifle.shoot" or "ground.sand", split at the last dot.
struct DottedName {
    // Views into the name that was passed, so that string must outlive them.
    std::string_view owner, member;

    explicit DottedName(std::string_view name) {
        // From "a.b.c" come "a.b" and "c"; a name without a dot leaves both empty.
        const size_t dot = name.rfind('.');
        if (dot == name.npos) return;
        owner = name.substr(0, dot);
        member = name.substr(dot + 1);
    }
};

/// What has been set on one object, or globally.
struct Settings {
    Ref<SceneObject> object;
    ByName<std::string> groups;
    ByName<float> parameters;
};

struct LoadedBank {
    // Stays empty in a program that never plays, where only the count matters.
    Ref<SoundBankData> data;
    int loads = 0;
};

struct PendingLoad {
    std::string bank;
    std::function<void(bool)> done;
};

struct State {
    Ref<SoundMixer> mixer;
    ByName<LoadedBank> banks;
    std::deque<PendingLoad> pendingLoads;
    Settings global;
    std::vector<Settings> objects;
    std::set<std::string, std::less<>> mutedBuses;
    std::deque<PostedSound> posts;
    RandomGenerator chance{0};
} state;

// Kept outside State, so a reset does not change it.
bool neverPlays = false;

template <class Map> const typename Map::mapped_type* Find(const Map& map, std::string_view name) {
    const auto found = map.find(typename Map::key_type(name));
    return found == map.end() ? nullptr : &found->second;
}

const SoundMixer& Mixer() {
    static const SoundMixer none;
    // While no mixer is found, each call looks again and returns the empty one, in which no name
    // is defined.
    if (!state.mixer) state.mixer = Resources::Load<SoundMixer>("SoundMixer");
    return state.mixer ? *state.mixer : none;
}

Ref<SoundBankData> BankData(std::string_view bank) {
    return Resources::Load(std::string(SoundBankData::Folder).append(bank)).As<SoundBankData>();
}

const Settings* FindSettings(Ref<SceneObject> object) {
    const auto found = std::ranges::find(state.objects, object, &Settings::object);
    return object && found != state.objects.end() ? &*found : nullptr;
}

Settings& SettingsOf(Ref<SceneObject> object) {
    if (!object) return state.global;
    std::erase_if(state.objects, [](const Settings& settings) { return !settings.object; });
    const auto found = std::ranges::find(state.objects, object, &Settings::object);
    return found != state.objects.end() ? *found : state.objects.emplace_back(object);
}

bool HasValue(const SoundMixer::Groups& groups, std::string_view groupAndValue) {
    const DottedName name(groupAndValue);
    const auto* values = Find(groups, name.owner);
    return values && std::ranges::count(*values, name.member) > 0;
}

void SetValue(Settings& settings, std::string_view groupAndValue) {
    const DottedName name(groupAndValue);
    settings.groups[std::string(name.owner)] = name.member;
}

std::string_view ValueOf(std::string_view group, Ref<SceneObject> object) {
    // The object's own value comes first, then the global one. FindSettings gives null without an
    // object; as_const gives both pointers one type, which the list needs.
    for (const Settings* settings : {FindSettings(object), &std::as_const(state.global)})
        if (const std::string* value = settings ? Find(settings->groups, group) : nullptr) return *value;
    // With nothing set, the first value listed for the group is its default: a group listed as
    // sand, grass gives sand.
    for (const SoundMixer::Groups* groups : {&Mixer().switches, &Mixer().states})
        if (const auto* values = Find(*groups, group); values && !values->empty()) return values->front();
    return {};
}

Ref<AudioClip> ClipOf(const SoundEventData& event, Ref<SceneObject> object) {
    // A value without a case falls back to the event's plain clip, but a case whose clip is empty
    // is taken as it is and plays nothing.
    const Ref<AudioClip>* chosen = event.by.empty() ? nullptr : Find(event.cases, ValueOf(event.by, object));
    return chosen ? *chosen : event.play;
}

Voices::Predicate StartedBy(std::string event, Ref<SceneObject> object) {
    // The object is compared too, so limits and stops count for each object separately, and posts
    // without one form their own group.
    return [event = std::move(event), object](const Voice& voice) {
        return voice.object.GetHandle() == object.GetHandle() && voice.event == event;
    };
}

bool Play(const std::string& name, const SoundEventData& event, Ref<AudioClip> clip, Ref<SceneObject> object) {
    Voices& voices = Voices::Get();
    const Voices::Predicate same = StartedBy(name, object);
    const int sounding = voices.Count(same);
    // A loop that already sounds on this object is left alone, before the limit could end it.
    if (sounding > 0 && clip->Loops()) return false;
    // With a limit of 2 and two sounding, the oldest gives way to the third.
    if (sounding >= event.limit) voices.StopOldest(same);
    // A spread of 0.1 gives a pitch from 0.9 to 1.1.
    voices.Start({.clip = clip,
                  .object = object,
                  .event = name,
                  .bus = event.bus,
                  .volume = event.volume,
                  .range = object ? event.range : 0,
                  .pitch = 1 + state.chance.Range(-event.pitchSpread, event.pitchSpread),
                  .fadeInSeconds = event.fade});
    return true;
}

void CarryOut(const SoundEventData& event, PostedSound& post) {
    // Mute comes before unmute, so one bus named in both ends up unmuted. Stop comes before play,
    // so an event can replace another of its bank: "weapons/rifle.shoot" with stop "reload" ends
    // "weapons/rifle.reload" on the same object.
    if (!event.mute.empty()) state.mutedBuses.insert(event.mute);
    state.mutedBuses.erase(event.unmute);
    if (!event.stop.empty())
        Voices::Get().Stop(StartedBy(fmt::format("{}.{}", DottedName(post.event).owner, event.stop), post.object),
                           event.fade);
    if (const Ref<AudioClip> clip = ClipOf(event, post.object); clip && Play(post.event, event, clip, post.object))
        post.clip = clip->Name();
}

void FinishBankLoads() {
    // A callback may ask for more loads, or cancel some.
    for (size_t due = state.pendingLoads.size(); due > 0 && !state.pendingLoads.empty(); --due) {
        // Taken out before the callback runs, since that may change the queue. No more loads are
        // done than were waiting at the start, so a callback that asks again cannot keep the loop
        // going.
        const PendingLoad load = std::move(state.pendingLoads.front());
        state.pendingLoads.pop_front();
        load.done(LoadBank(load.bank));
    }
}

} // namespace

ENGINE_SYSTEM(Loading, FinishBankLoads)
ENGINE_ON_RESET([] {
    SetOutput(nullptr);
    state = State();
})

void SetOutput(std::unique_ptr<SoundOutput> output) {
    Voices::Get().SetOutput(std::move(output));
}

void SetPaused(bool paused) {
    Voices::Get().Output().SetPaused(paused);
}

void NeverPlay(bool never) {
    neverPlays = never;
}

bool LoadBank(std::string_view bank) {
    // A program that never plays checks only that the bank exists, and counts the load.
    const Ref<SoundBankData> data = neverPlays ? nullptr : BankData(bank);
    if (neverPlays ? !HasBank(bank) : !data) return false;
    LoadedBank& loaded = state.banks[std::string(bank)];
    loaded.data = data;
    ++loaded.loads;
    return true;
}

void LoadBankLater(std::string bank, std::function<void(bool)> done) {
    state.pendingLoads.push_back({std::move(bank), std::move(done)});
}

void UnloadBank(std::string_view bank) {
    // A load still waiting is cancelled first, and its callback is not called.
    if (const auto pending = std::ranges::find(state.pendingLoads, bank, &PendingLoad::bank);
        pending != state.pendingLoads.end()) {
        state.pendingLoads.erase(pending);
        return;
    }
    const auto loaded = state.banks.find(bank);
    // Two loads need two unloads; only the last goes on to end the bank's sounds and erase it.
    if (loaded == state.banks.end() || --loaded->second.loads > 0) return;
    Voices::Get().Stop([&](const Voice& voice) { return DottedName(voice.event).owner == bank; });
    state.banks.erase(loaded);
}

bool IsBankLoaded(std::string_view bank) {
    return state.banks.contains(bank);
}

void Post(std::string_view event, Ref<SceneObject> object) {
    const DottedName name(event);
    const LoadedBank* bank = Find(state.banks, name.owner);
    // Without bank data the event counts as unknown: it does nothing but is still noted.
    const SoundEventData* data = bank && bank->data ? Find(bank->data->events, name.member) : nullptr;

    PostedSound post{.event = std::string(event), .object = object, .known = data != nullptr};
    if (data) CarryOut(*data, post);
    if (state.posts.size() == RememberedPosts) state.posts.pop_front();
    state.posts.push_back(std::move(post));
}

bool IsPlaying(std::string_view event) {
    return Voices::Get().Count([&](const Voice& voice) { return voice.event == event; }) > 0;
}

void SetSwitch(std::string_view groupAndValue, Ref<SceneObject> object) {
    if (object && HasSwitch(groupAndValue)) SetValue(SettingsOf(object), groupAndValue);
}

void SetState(std::string_view groupAndValue) {
    if (HasState(groupAndValue)) SetValue(state.global, groupAndValue);
}

float Parameter(std::string_view name, Ref<SceneObject> object) {
    for (const Settings* settings : {FindSettings(object), &std::as_const(state.global)})
        if (const float* value = settings ? Find(settings->parameters, name) : nullptr) return *value;
    const float* first = Find(Mixer().parameters, name);
    return first ? *first : 0;
}

void SetParameter(std::string_view name, float value, Ref<SceneObject> object) {
    // NaN, infinity and undefined names are ignored, and the earlier value stays.
    if (HasParameter(name) && std::isfinite(value)) SettingsOf(object).parameters[std::string(name)] = value;
}

float BusGain(std::string_view name) {
    float gain = 1;
    // Each parent's volume multiplies in: 0.5 under a parent at 0.8 gives 0.4, and one muted bus
    // on the way gives 0. A name the mixer lacks ends the walk, so an unknown bus has gain 1.
    for (int depth = 0; depth < DeepestBus; ++depth) {
        const SoundBus* bus = Find(Mixer().buses, name);
        if (!bus) break;
        if (state.mutedBuses.contains(name)) return 0;
        if (!bus->volume.empty()) gain *= Math::Clamp01(Parameter(bus->volume));
        name = bus->parent;
    }
    return gain;
}

bool HasBank(std::string_view bank) {
    return Resources::Exists(std::string(SoundBankData::Folder).append(bank));
}

bool HasEvent(std::string_view event) {
    const DottedName name(event);
    // Reads the bank's data itself, so it answers for banks that were not loaded through LoadBank.
    const Ref<SoundBankData> bank = BankData(name.owner);
    return bank && bank->events.contains(name.member);
}

bool HasSwitch(std::string_view groupAndValue) {
    return HasValue(Mixer().switches, groupAndValue);
}

bool HasState(std::string_view groupAndValue) {
    return HasValue(Mixer().states, groupAndValue);
}

bool HasParameter(std::string_view name) {
    return Mixer().parameters.contains(name);
}

uint32_t IdOf(std::string_view name) {
    return Crc32(name);
}

const std::deque<PostedSound>& RecentPosts() {
    return state.posts;
}

int TimesPosted(std::string_view event) {
    // Counts only posts still remembered, at most the last 512, and leaves out unknown events.
    return static_cast<int>(
        std::ranges::count_if(state.posts, [&](const PostedSound& post) { return post.known && post.event == event; }));
}

void ForgetPosts() {
    state.posts.clear();
}

} // namespace Engine::Sound
