/*
 * Tests the game's sound layer, from its content files to the components that play it. Two tests
 * walk the loaded audio collections and banks and check that the names in them lead somewhere; the
 * others spawn players, toggles or sources, step the clock by hand and look at posted clips, bank
 * states, bus gains or volumes. Players are built on a sleeping object, pointed at their
 * collection through reflection and then woken, so that they start with the collection in place.
 * Posted sounds gather in static state, which TakeClipsPlayed reads and empties.
 */
#include "base/Fields.h"
#include "core/AnimationEvents.h"
#include "core/GameSettings.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Sound.h"
#include "engine/audio/SoundData.h"
#include "engine/ui/Toggle.h"
#include "presentation/audio/ArenaAudioPlayer.h"
#include "presentation/audio/AudioCollectionPreloader.h"
#include "presentation/audio/AudioManager.h"
#include "presentation/audio/CoreAudioPlayer.h"
#include "presentation/audio/FootStepAudioPlayer.h"
#include "presentation/audio/InterfaceSounds.h"
#include "presentation/audio/MenuAudioPlayer.h"
#include "presentation/audio/MixLevels.h"
#include "presentation/audio/UIAudioSource.h"
#include "presentation/audio/UltimatePropAudio.h"
#include "presentation/audio/WeaponAudio.h"
#include "support/EngineTest.h"

#include <gmock/gmock.h>

using namespace Engine;
using testing::ElementsAre;

namespace {

// Reaches a field by its name through the type's reflection data, so tests can set or read it
// without an accessor. The cast is unchecked: Value has to be exactly the field's type.
template <class Value> Value& Field(Object& object, std::string_view name) {
    return *static_cast<Value*>(Require(object.Type().FindField(name)).In(object.Address()));
}

Ref<AudioCollection> Collection(const std::string& path) {
    return Resources::Load<AudioCollection>("audio/" + path);
}

// The object is switched off before the component is added, so the caller can fill in fields first
// and wake it with SetActive(true) afterwards.
template <class T> Ref<T> SpawnAsleep() {
    const Ref<SceneObject> object = SceneObject::Create();
    object->SetActive(false);
    return object->AddComponent<T>();
}

// Waking comes last because the player has to find its collection already set. The returned
// reference can turn empty later: a second menu or arena player does not survive, and the tests
// check for that.
template <class Player> Ref<Player> SpawnPlayer(const std::string& collection) {
    const Ref<Player> player = SpawnAsleep<Player>();
    const FieldInfo& field = Require(player->Type().FindField("audioCollection"));
    field.type().point(field.In(player->Address()), Collection(collection).GetHandle());
    player->GetObject().SetActive(true);
    return player;
}

// Reading also clears the list, so each call returns the clips posted since the previous one, in
// the order they were posted.
std::vector<std::string> TakeClipsPlayed() {
    std::vector<std::string> clips;
    for (const PostedSound& post : Sound::RecentPosts()) clips.push_back(post.clip);
    Sound::ForgetPosts();
    return clips;
}

Ref<MixLevels> StartSoundAtHalfMusicVolume() {
    GameSettings::Load("{}");
    GameSettings::Data()->SetMusicVolume(0.5f);
    GameSettings::Data()->SetSfxVolume(1);
    AudioManager::Initialize();
    StepFrames();
    return Spawn<MixLevels>();
}

} // namespace

TEST(SoundContent, EveryCollectionNamesOnlyWhatItsOwnBanksAndTheMixerHave) {
    // Shared by all the collections: insert reports false for a name already in the set, so a bank
    // claimed by two collections, or listed twice in one, fails the test.
    std::set<std::string> banksInUse;
    for (const std::string& path : Resources::List("audio/")) {
        const Ref<AudioCollection> collection = Resources::Load(path).As<AudioCollection>();
        if (!collection) continue;
        for (const SoundBank& bank : collection->SoundBanks())
            EXPECT_TRUE(bank.IsValid() && banksInUse.insert(bank.Name()).second) << path << ": " << bank.Name();

        for (const FieldInfo& field : collection->Type().fields) {
            SCOPED_TRACE(fmt::format("{}: {}", path, field.name));
            // Compares the field's type with Reference and, on a match, expects a valid value. The
            // result says whether the type matched, not whether the value was valid, so the loop
            // can use it to pick out the event fields.
            const auto check = [&]<class Reference>(TypeTag<Reference>) {
                if (&field.type() != &TypeOf<Reference>()) return false;
                EXPECT_TRUE(Field<Reference>(*collection, field.name).IsValid());
                return true;
            };
            check(TypeTag<SoundSwitch>{});
            check(TypeTag<SoundState>{});
            check(TypeTag<SoundRtpc>{});
            if (!check(TypeTag<SoundEvent>{})) continue;
            const std::string& event = Field<SoundEvent>(*collection, field.name).Name();
            // The dot is part of the prefix so that a bank whose name merely begins another's does
            // not match. The event "game/menu.play-menu-music", for example, belongs to the bank
            // "game/menu".
            EXPECT_TRUE(std::ranges::any_of(
                collection->SoundBanks(), [&](const SoundBank& bank) { return event.starts_with(bank.Name() + "."); }));
        }
    }
    // Without this, a listing that found no collections would pass, because none of the checks
    // above would have run.
    EXPECT_FALSE(banksInUse.empty());
}

TEST(SoundContent, EveryEventNamesOnlyBusesCasesAndEventsThatExist) {
    const Ref<SoundMixer> mixer = Resources::Load<SoundMixer>("SoundMixer");
    for (const std::string& path : Resources::List(SoundBankData::Folder)) {
        const Ref<SoundBankData> bank = Resources::Load<SoundBankData>(path);
        for (const auto& [name, event] : bank->events) {
            SCOPED_TRACE(path + "." + name);
            // An empty name means that the event leaves that bus setting out, so it passes without
            // a lookup in the mixer.
            for (const std::string& bus : {event.bus, event.mute, event.unmute})
                EXPECT_TRUE(bus.empty() || mixer->buses.contains(bus));
            // The event to stop is looked up in the same bank, so its name is written without the
            // bank's prefix.
            EXPECT_TRUE(event.stop.empty() || bank->events.contains(event.stop));
            // A case is stored by its value alone. Joined to the event's `by` with a dot, it has
            // to name either a known switch or a known state.
            for (const auto& [value, clip] : event.cases)
                EXPECT_TRUE(Sound::HasSwitch(event.by + "." + value) || Sound::HasState(event.by + "." + value));
        }
    }
}

TEST(SoundBank, ALoadThatWasUnloadedMeanwhileNeverCompletes) {
    using Status = SoundBank::BankLoadStatus;
    SoundBank bank("game/menu");
    bank.LoadAsync();
    // A synchronous load that comes while the asynchronous one is under way does not finish it:
    // the status stays Loading.
    bank.LoadSync(false, false);
    EXPECT_EQ(bank.Status(), Status::Loading);
    bank.Unload();
    // One frame is enough for a load to complete, as the second half shows, so after two the
    // cancelled one would have shown itself.
    StepFrames(2);
    EXPECT_EQ(bank.Status(), Status::Unloaded);
    EXPECT_FALSE(Sound::IsBankLoaded("game/menu"));

    bank.LoadAsync();
    StepFrames();
    EXPECT_EQ(bank.Status(), Status::Loaded);

    // A bank without content reports failure in both directions: it cannot be loaded, and what was
    // never loaded cannot be unloaded.
    SoundBank missing("none");
    missing.LoadSync(false, false);
    EXPECT_EQ(missing.Status(), Status::FailToLoad);
    missing.Unload();
    EXPECT_EQ(missing.Status(), Status::FailToUnload);
}

// The wait runs from the second player's release, when no holder was left. The third player takes
// the bank 3 seconds into that wait and lets go at 8 seconds, which does not start the count
// afresh: the bank is still there at 9.8 seconds and gone at 10.2. The first release came while
// the second player held the bank, and the 11 seconds after it leave the bank to that holder.
TEST(AudioManager, BanksGoTenSecondsAfterAReleaseThatFindsNoHolder) {
    const auto first = SpawnPlayer<WeaponAudioPlayer>("weapons/pistol");
    const auto second = SpawnPlayer<WeaponAudioPlayer>("weapons/pistol");
    DestroyNow(first->GetObject());
    StepSeconds(11);
    DestroyNow(second->GetObject());
    StepSeconds(3);
    const auto third = SpawnPlayer<WeaponAudioPlayer>("weapons/pistol");
    StepSeconds(5);
    DestroyNow(third->GetObject());
    StepSeconds(1.8);
    EXPECT_TRUE(Sound::IsBankLoaded("weapons/pistol"));
    StepSeconds(0.4);
    EXPECT_FALSE(Sound::IsBankLoaded("weapons/pistol"));
}

TEST(AudioManager, AHolderReleasesOnlyWhatItTook) {
    const Ref<AudioCollection> quake = Collection("ultimates/earthquake-prop");
    // The timing is set on the loaded collection itself, which the players spawned below and the
    // preloader use too.
    quake->bankLoadTiming = AudioBanksLoadTiming::OnFirstFrame;
    SpawnPlayer<TankUltimatePropAudioPlayer>("ultimates/earthquake-prop");
    StepFrames();
    EXPECT_THAT(TakeClipsPlayed(), ElementsAre("quake"));

    // This player is destroyed before a frame has passed, so under OnFirstFrame it has not yet
    // taken the banks and must not give back the first player's hold.
    DestroyNow(SpawnPlayer<TankUltimatePropAudioPlayer>("ultimates/earthquake-prop")->GetObject());
    const auto preloader = SpawnAsleep<AudioCollectionPreloader>();
    // With Custom timing the preloader loads nothing by itself on waking. It is destroyed without
    // having been asked to load, so it too has nothing to release.
    Field<AudioBanksLoadTiming>(*preloader, "loadTiming") = AudioBanksLoadTiming::Custom;
    Field<std::vector<Ref<AudioCollection>>>(*preloader, "collections") = {quake};
    preloader->GetObject().SetActive(true);
    DestroyNow(preloader->GetObject());
    // Longer than the ten-second wait, so a hold wrongly released above would have unloaded the
    // bank by now.
    StepSeconds(11);
    EXPECT_TRUE(Sound::IsBankLoaded("ultimates/earthquake-prop"));
}

TEST(AudioPlayers, FootstepsGoByTheGroundsExactTag) {
    const auto feet = SpawnPlayer<FootStepAudioPlayer>("characters/footsteps");
    // The tag is matched with its case: "metal" is not "Metal" and falls back to concrete.
    for (const char* ground : {"Metal", "Metal", "metal", "Sand", "Snow"}) feet->PlayFootstepSounds(ground);
    feet->PlayJumpSound();
    feet->PlayLandSound();
    // Seven calls give six clips: five for the steps, and one more from the jump and the landing
    // together, still on the snow of the last step.
    EXPECT_THAT(TakeClipsPlayed(),
                ElementsAre("step-metal", "step-metal", "step-concrete", "step-sand", "step-snow", "step-snow"));
}

TEST(AudioPlayers, OneArenaPlayerSoundsImpactsByTheirSurface) {
    const auto arena = SpawnPlayer<ArenaAudioPlayer>("arenas/harbour");
    const auto second = SpawnPlayer<ArenaAudioPlayer>("arenas/relay");
    StepFrames();
    // The second arena player gives way to the first, so the harbour's sound is heard and the
    // relay's is not.
    EXPECT_FALSE(second);
    EXPECT_THAT(TakeClipsPlayed(), ElementsAre("harbour"));

    using enum FXHitMaterial;
    // Impacts go through a static call, with no player named, and sound through the one arena
    // player that is left. A head shot sounds as flesh, and an untagged surface falls back to
    // concrete.
    for (const FXHitMaterial material : {Wood, Wood, HeadShot, Sand, Untagged})
        ArenaAudioPlayer::PlayBulletImpact(material, SceneObject::Create());
    EXPECT_THAT(TakeClipsPlayed(),
                ElementsAre("impact-wood", "impact-wood", "impact-flesh", "impact-dirt", "impact-concrete"));

    DestroyNow(arena->GetObject());
    StepSeconds(11);
    EXPECT_FALSE(Sound::IsBankLoaded("arenas/shared"));
}

TEST(AudioPlayers, AnimationEventsReachThePlayerBoundLast) {
    const auto arms = Spawn<WeaponAnimationEvents>();
    const auto sniper = SpawnPlayer<SniperAudioPlayer>("weapons/marksman");
    sniper->SetAudioToAnimationEvents(*arms);
    // One animation event can carry several names joined by a plus sign, here giving the shot and
    // then the bolt.
    arms->WeaponEvent("Shoot+AfterShot");
    SpawnPlayer<PistolAudioPlayer>("weapons/pistol")->SetAudioToAnimationEvents(*arms);
    // The sniper goes after the pistol has been bound to the same arms, so its teardown must leave
    // the newer binding alone. The next event then gives the pistol's shot and nothing for
    // AfterShot.
    DestroyNow(sniper->GetObject());
    arms->WeaponEvent("Shoot+AfterShot");
    // A sniper player on the smg collection stays silent here, as no clip follows the pistol's
    // shot in the list.
    SpawnPlayer<SniperAudioPlayer>("weapons/smg")->PlayAfterShot();
    EXPECT_THAT(TakeClipsPlayed(), ElementsAre("marksman-shot", "bolt", "pistol-shot"));
}

TEST(MenuAudio, ADuplicatePlayerLeavesTheMusicPlayingAndBattleStopsIt) {
    const auto menu = SpawnPlayer<MenuAudioPlayer>("game/menu");
    const auto duplicate = SpawnPlayer<MenuAudioPlayer>("game/menu");
    // Long enough for the duplicate to be gone, so the checks show that its going neither stopped
    // the music nor cleared the instance.
    StepSeconds(2);
    EXPECT_FALSE(duplicate);
    EXPECT_EQ(MenuAudioPlayer::Instance(), menu);
    EXPECT_TRUE(Sound::IsPlaying("game/menu.play-menu-music"));
    menu->ButtonBattle();
    EXPECT_FALSE(Sound::IsPlaying("game/menu.play-menu-music"));
    EXPECT_TRUE(Sound::IsPlaying("game/menu.button-battle"));
}

TEST(MenuAudio, ALowSliderMutesItsBusesAndAnAdvertDoesNotUndoThat) {
    const Ref<MixLevels> levels = StartSoundAtHalfMusicVolume();
    // A level of 0.04 mutes the effects and voice buses altogether, while 0.05, tried at the end,
    // is passed on as it is.
    levels->SetSfxLvl(0.04f);
    CoreAudioPlayer::MuteAll();
    EXPECT_EQ(Sound::BusGain("music"), 0);
    CoreAudioPlayer::UnmuteAll();
    EXPECT_EQ(Sound::BusGain("music"), 0.5f);
    // UnmuteAll brings music back to its 0.5 but must not lift the buses that the slider itself
    // has muted.
    EXPECT_EQ(Sound::BusGain("effects") + Sound::BusGain("voice"), 0);

    levels->SetSfxLvl(0.05f);
    EXPECT_EQ(Sound::BusGain("voice"), 0.05f);
    EXPECT_EQ(GameSettings::Data()->SfxVolume(), 0.05f);
}

TEST(InterfaceSounds, AToggleSoundsOnTheSharedSourceAndLeavesOtherListenersBe) {
    UseContent({{"click.yaml", "{asset: Sound, seconds: 0.1, layers: [{}]}"},
                {"switch.yaml", "{name: Switch, Toggle: {}, ToggleSound: {offSound: {clip: click}}}"}});
    const Ref<Toggle> toggle = Instantiate(Resources::Load<Toggle>("switch"));
    int changes = 0;
    toggle->onChanged.Add([&] { ++changes; });
    // A single frame brings the toggle's sound onto the shared source, before any SetIsOn call.
    StepFrames();
    EXPECT_TRUE(UIAudioSource::GetAudioSource()->IsPlaying());

    // Outlasts the 0.1-second clip, so a source found playing at the end could only have been
    // started by the toggling below.
    StepSeconds(1);
    // Removing the component has to take away its own listener and no other: the counter still
    // sees both changes, and no sound follows.
    DestroyNow(toggle->GetComponent<ToggleSound>());
    toggle->SetIsOn(true);
    toggle->SetIsOn(false);
    EXPECT_EQ(changes, 2);
    EXPECT_FALSE(UIAudioSource::GetAudioSource()->IsPlaying());
}

TEST(InterfaceSounds, AFadeBlendsTheVolumeAndEndsOnItsTarget) {
    UseContent({{"a.yaml", "{name: A, AudioSource: {}, AudioFadeInOnAwake: {audioSource: ., targetVolume: 0.8}}"}});
    const Ref<AudioSource> source = Instantiate(Resources::Load<AudioSource>("a"));
    EXPECT_EQ(source->Volume(), 0);
    // The fade runs evenly over a second: half way it is at half of 0.8, and the tolerance of 0.04
    // stands for a twentieth of a second. After 1.2 seconds it must sit on the target exactly,
    // without overshooting.
    StepSeconds(0.5);
    EXPECT_NEAR(source->Volume(), 0.4, 0.04);
    StepSeconds(0.7);
    EXPECT_EQ(source->Volume(), 0.8f);
}
