/*
 * Tests sound from posted events down to the samples. The event tests swap the real output for one
 * that keeps the latest mix of each channel in a map, then post events, step time and look at what
 * is left there. The synthesiser tests check generated samples directly, and the last test opens
 * the real device.
 */
#include "engine/audio/Sound.h"

#include "base/ScopeExit.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundListener.h"
#include "engine/audio/SoundOutput.h"
#include "engine/audio/device/SoundDevice.h"
#include "engine/audio/pack/SoundRecipe.h"
#include "engine/audio/pack/Synthesiser.h"
#include "support/EngineTest.h"

#include <gmock/gmock.h>

using namespace Engine;

namespace {

// Channel numbers count up from 0 and are not reused, so a test can tell from a key which start a
// voice came from. A voice that ends disappears from the map.
class ListedOutput final : public SoundOutput {
public:
    int Start(const AudioClip&, const VoiceMix& mix, float, bool) override {
        channels[_next] = mix;
        return _next++;
    }
    // Using at makes an update to a channel that was stopped or never started throw, where
    // operator[] would quietly add it.
    void Update(int channel, const VoiceMix& mix) override { channels.at(channel) = mix; }
    // Stopping a channel twice fails the test, since the second erase removes nothing.
    void Stop(int channel) override { EXPECT_EQ(channels.erase(channel), 1u); }

    std::map<int, VoiceMix> channels;

private:
    int _next = 0;
};

class SoundEvents : public testing::Test {
protected:
    void SetUp() override {
        UseContent({{"clips.yaml", R"(assets:
  beep: {asset: Sound, seconds: 0.5, layers: [{}]}
  hum: {asset: Sound, seconds: 0.5, loop: true, layers: [{}]})"},
                    {"mixer.yaml", R"(asset: SoundMixer
resource: SoundMixer
buses: {master: {}, effects: {parent: master, volume: loudness}}
parameters: {loudness: 1})"},
                    {"sounds/banks/a.yaml", R"(asset: SoundBankData
events:
  beep: {play: clips/beep, range: 22, limit: 2}
  hum: {play: clips/hum, range: 22}
  hush: {stop: hum}
  mute-all: {mute: master}
  unmute-all: {unmute: master}
  mute: {mute: effects})"}});
        auto output = std::make_unique<ListedOutput>();
        // Taken before ownership moves to Sound. The output object itself stays where it is, so
        // the pointer holds for as long as Sound keeps this output.
        channels = &output->channels;
        Sound::SetOutput(std::move(output));
        Sound::LoadBank("a");
        thing = SceneObject::Create();
    }

    std::map<int, VoiceMix>* channels = nullptr;
    Ref<SceneObject> thing;
};

} // namespace

TEST_F(SoundEvents, OneShotsStayAndOutliveTheirObjectWhileLoopsFollowAndEndWithIt) {
    // Turned 90 degrees, the listener faces along +x, which puts the object at +z on its left.
    // That is the direction of -1 in x expected below.
    Spawn<SoundListener>()->GetObject().SetEulerAngles({0, 90, 0});
    thing->SetPosition({0, 0, 12});
    Sound::Post("a.beep", thing);
    Sound::Post("a.hum", thing);
    thing->SetPosition({0, 0, -30});
    StepFrames();
    // Channel 0 is the beep, still heard from 12 units away where it was posted. Had it followed
    // the object to 30 units, past its range of 22, it would be silent like the hum on channel 1.
    EXPECT_NEAR(channels->at(0).gain, 0.25, 1e-4);
    EXPECT_NEAR(channels->at(0).direction.x, -1, 1e-4);
    EXPECT_EQ(channels->at(1).gain, 0);

    DestroyNow(thing);
    // The beep lasts 0.5 seconds: after 0.3 it still sounds without its object, and after 0.7 in
    // all it is over.
    StepSeconds(0.3);
    EXPECT_THAT(*channels, testing::ElementsAre(testing::Key(0)));
    StepSeconds(0.4);
    EXPECT_TRUE(channels->empty());
}

TEST_F(SoundEvents, StopsAndLimitsAreScopedToTheObject) {
    const Ref<SceneObject> other = SceneObject::Create();
    // Two hums on the same object leave one voice, channel 0, and the hush posted on the other
    // object must not touch it.
    for (const Ref<SceneObject> object : {thing, thing, other}) Sound::Post("a.hum", object);
    Sound::Post("a.hush", other);
    StepSeconds(2);
    EXPECT_THAT(*channels, testing::ElementsAre(testing::Key(0)));

    // Of four beeps on one object the limit keeps 2; the other object adds 1 and the hum is still
    // running, which makes 4. The 0.2 seconds stepped are shorter than a beep, so none has ended
    // by itself.
    for (const Ref<SceneObject> object : {thing, thing, thing, thing, other}) Sound::Post("a.beep", object);
    StepSeconds(0.2);
    EXPECT_EQ(channels->size(), 4u);
}

TEST_F(SoundEvents, MutingEverythingIsALayerApartFromMutingABus) {
    Sound::Post("a.hum", thing);
    // Frames are stepped before the gain is read so that the event's effect reaches the output.
    const auto gainAfter = [&](const char* event) {
        Sound::Post(event, thing);
        StepFrames();
        return channels->at(0).gain;
    };
    Sound::SetParameter("loudness", 0.5f);
    EXPECT_EQ(gainAfter("a.mute-all"), 0);
    EXPECT_EQ(gainAfter("a.unmute-all"), 0.5f);
    EXPECT_EQ(gainAfter("a.mute"), 0);
    // Unmuting master leaves the mute on effects in place, so the gain stays 0 instead of
    // returning to 0.5.
    EXPECT_EQ(gainAfter("a.unmute-all"), 0);

    // A value set for one object hides the general one for that object only; a new object still
    // sees 0.5.
    Sound::SetParameter("loudness", 0.2f, thing);
    EXPECT_EQ(Sound::Parameter("loudness", thing), 0.2f);
    EXPECT_EQ(Sound::Parameter("loudness", SceneObject::Create()), 0.5f);
}

TEST_F(SoundEvents, OnlyLoadedBanksAnswerAndUnknownNamesAreHarmless) {
    Sound::Post("a.hum", thing);
    Sound::UnloadBank("a");
    for (const char* event : {"a.beep", "", ".", "b.beep"}) Sound::Post(event, thing);
    // Unloading the bank also ended the hum that was playing.
    EXPECT_TRUE(channels->empty());
    // The count outlives the bank, but a post to a bank that is not loaded adds nothing.
    EXPECT_EQ(Sound::TimesPosted("a.hum"), 1);
    EXPECT_EQ(Sound::TimesPosted("a.beep"), 0);
    EXPECT_FALSE(Sound::LoadBank("b"));
}

TEST_F(SoundEvents, AProgramThatNeverPlaysCountsBanksButReadsNoneOfTheirSounds) {
    // SetUp has loaded the bank already, so it is unloaded to make the load below happen with
    // playing switched off.
    Sound::UnloadBank("a");
    Sound::NeverPlay();
    const ScopeExit playing{[] { Sound::NeverPlay(false); }};
    EXPECT_TRUE(Sound::LoadBank("a"));
    EXPECT_FALSE(Sound::LoadBank("b"));
    EXPECT_TRUE(Sound::IsBankLoaded("a"));
    Sound::Post("a.beep", thing);
    EXPECT_TRUE(channels->empty());
    EXPECT_EQ(Sound::TimesPosted("a.beep"), 0);
    Sound::UnloadBank("a");
    EXPECT_FALSE(Sound::IsBankLoaded("a"));
}

TEST_F(SoundEvents, ASourceReplacesItsClipButLayersOneShots) {
    const Ref<AudioSource> source = thing->AddComponent<AudioSource>();
    source->SetClip(Resources::Load<AudioClip>("clips/hum"));
    source->Play();
    source->PlayOneShot(Resources::Load<AudioClip>("clips/beep"), 0.5f);
    // The second Play starts a new voice in place of channel 0, while the one-shot on channel 1
    // goes on.
    source->Play();
    source->SetVolume(0.5f);
    StepFrames();
    ASSERT_EQ(channels->size(), 2u);
    // The one-shot's own 0.5 times the source's 0.5, though the volume was set after it started.
    EXPECT_EQ(channels->at(1).gain, 0.25f);
    thing->SetActive(false);
    EXPECT_TRUE(channels->empty());
}

TEST(Synthesiser, PlaysTheWrittenNoteAndScalesToThePeak) {
    const auto samples =
        Synthesise({.seconds = 1, .peak = 0.5f, .layers = {{.gain = 40, .notes = "C#5 -", .every = 0.5f}}});
    int cycles = 0;
    // Counts upward crossings of zero, one for each cycle. C#5 is about 554 Hz, so a full second
    // of it shows that "-" holds the note; a rest would leave about half as many.
    for (size_t i = 1; i < samples.size(); ++i) cycles += samples[i - 1] < 0 && samples[i] >= 0;
    EXPECT_NEAR(cycles, 554, 2);
    // Half of 32767 is about 16383, whatever the layer's gain of 40 would have made it.
    EXPECT_NEAR(std::ranges::max(samples), 16383, 2);
    EXPECT_EQ(samples.back(), 0);
}

TEST(Synthesiser, ALoopHasNoSeam) {
    // At 100.25 cycles a second, one second ends a quarter of a cycle away from where it began, so
    // the ends meet only if the loop is fitted to its length.
    const auto samples = Synthesise({.seconds = 1, .loop = true, .room = 0.3f, .layers = {{.pitch = {100.25f}}}});
    EXPECT_NEAR(samples.front(), samples.back(), 500);
}

TEST(Synthesiser, SenselessRecipesAreContentProblems) {
    const std::pair<std::string, std::string> cases[] = {
        {"layers: []", "silent"},
        {"peak: 1.5, layers: [{}]", "peak"},
        {"layers: [{notes: H4, every: 0.1}]", "not a note"},
        {"layers: [{lowPass: [0]}]", "above 0"},
    };
    // Each case is spliced into an otherwise plain sound, and the reported problem must name what
    // is wrong.
    for (const auto& [fields, problem] : cases)
        EXPECT_THAT(ContentProblems({{"a.yaml", "{asset: Sound, " + fields + "}"}}), testing::HasSubstr(problem));
}

TEST(SoundDevice, OpensWithoutTheLibrariesPrintingTheirOwnLines) {
    // The capture redirects the process's error stream itself, so lines that C libraries print are
    // caught too.
    testing::internal::CaptureStderr();
    const std::unique_ptr<SoundOutput> output = OpenSoundDevice();
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(output);
    EXPECT_THAT(printed, testing::Not(testing::HasSubstr("ALSA lib")));
    EXPECT_THAT(printed, testing::Not(testing::HasSubstr("AL lib")));
}
