#pragma once
#include "engine/scene/SceneObject.h"

#include <deque>

namespace Engine {

class SoundOutput;

/// An entry of the record of posted events.
struct PostedSound {
    std::string event;
    Ref<SceneObject> object;
    /// The name of the clip that it started, if it started one.
    std::string clip;
    /// False when no loaded bank has the event, so that nothing happened.
    bool known = false;
};

/// Interactive sound: the game posts named events on objects, and the sound data (SoundData.h) says what they do.
/// It all works the same without a device. Unknown names are harmless.
namespace Sound {

/// The start-up default is the silent one.
void SetOutput(std::unique_ptr<SoundOutput> output);

/// While the device has paused the game, its sound holds too: a minimised game is silent.
void SetPaused(bool paused);

/// For a program that never plays a sound, as a match server: a bank's loads are counted, but its sounds are never
/// read, so that every post is unknown.
void NeverPlay(bool never = true);
/// False when there is no such bank. Loads are counted: a bank goes, with its sounds, at its last unload.
bool LoadBank(std::string_view bank);
/// Loads in a coming frame, then calls `done(succeeded)`. Unloading the bank before that cancels both.
void LoadBankLater(std::string bank, std::function<void(bool)> done);
void UnloadBank(std::string_view bank);
bool IsBankLoaded(std::string_view bank);

/// A one-shot stays where it started and outlives its object; a loop follows the object and ends with it.
void Post(std::string_view event, Ref<SceneObject> object);
bool IsPlaying(std::string_view event);

void SetSwitch(std::string_view groupAndValue, Ref<SceneObject> object);
void SetState(std::string_view groupAndValue);
/// Without an object, the global value, which also stands for every object that has none of its own.
float Parameter(std::string_view name, Ref<SceneObject> object = nullptr);
void SetParameter(std::string_view name, float value, Ref<SceneObject> object = nullptr);
/// The volume that a bus and those above it come to; 0 while any of them is muted.
float BusGain(std::string_view bus);

// Whether the sound data has such a thing, loaded or not.
bool HasBank(std::string_view bank);
bool HasEvent(std::string_view event);
bool HasSwitch(std::string_view groupAndValue);
bool HasState(std::string_view groupAndValue);
bool HasParameter(std::string_view name);
/// The number that stands for a name; 0 for the empty one.
uint32_t IdOf(std::string_view name);

/// The latest few hundred posts, oldest first, for tests and tools.
const std::deque<PostedSound>& RecentPosts();
/// How many of those were this event, and found it loaded.
int TimesPosted(std::string_view event);
void ForgetPosts();

} // namespace Sound
} // namespace Engine
