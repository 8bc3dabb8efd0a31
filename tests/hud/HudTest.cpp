#include "hud/Hud.h"
#include "app/App.h"
#include "base/Format.h"
#include "combat/ultimates/UltimateManager.h"
#include "combat/weapons/WeaponManager.h"
#include "data/items/CharacterData.h"
#include "data/items/CharacterDataItem.h"
#include "data/items/ConsumableDataItem.h"
#include "data/items/WeaponData.h"
#include "data/items/WeaponDataItem.h"
#include "data/user/PrivateProfile.h"
#include "data/user/PublicProfile.h"
#include "engine/assets/Resources.h"
#include "engine/control/LayoutCheck.h"
#include "engine/input/InputQueue.h"
#include "engine/math/Random.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/scene/Scenes.h"
#include "engine/ui/Button.h"
#include "engine/ui/Groups.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/Tweener.h"
#include "hud/CombatWidgets.h"
#include "hud/EndScreens.h"
#include "hud/FeedbackMessages.h"
#include "hud/InGameScreens.h"
#include "hud/LogUltimate.h"
#include "hud/Prematch.h"
#include "hud/ScreenMarkerLayer.h"
#include "hud/SpawnItems.h"
#include "hud/SpawnScreen.h"
#include "hud/chat/InGameChatManager.h"
#include "match/TeamUtils.h"
#include "match/manager/MatchEndInfoMessage.h"
#include "match/manager/MatchManager.h"
#include "match/markers/LevelGlobals.h"
#include "match/modes/GameModeController.h"
#include "match/network/NetworkUserProfile.h"
#include "player/health/Health.h"
#include "player/health/Owner.h"
#include "player/input/InputManager.h"
#include "player/input/VirtualJoystick.h"
#include "player/view/PerspectiveControl.h"
#include "player/view/PlayerModel.h"
#include "presentation/shell/WorldToScreenHudItem.h"
#include "support/OfflineMatch.h"

#include <gmock/gmock.h>

using namespace Engine;
using testing::ElementsAre;

namespace {

/// The texts of the match log, oldest first.
std::vector<std::string> LogLines() {
    std::vector<std::string> lines;
    const Ref<SceneObject> log = Scenes::FindObject("HudCanvas/Hud/Log");
    for (const Ref<SceneObject> line : log->Children()) {
        std::string text;
        for (const Ref<Label> label : line->GetComponentsInChildren<Label>(Inactive::Include))
            if (!label->Text().empty()) text += (text.empty() ? "" : " ") + label->Text();
        lines.push_back(text);
    }
    return lines;
}

/// The picture between the names of a kill line, or none.
Ref<Sprite> LineIcon(size_t line) {
    const Ref<Image> icon =
        Scenes::FindObject("HudCanvas/Hud/Log")->Children().at(line)->Find("Row/Weapon")->GetComponent<Image>();
    return icon->Enabled() ? icon->GetSprite() : nullptr;
}

/// Gives the player a profile like their own, without a nick.
void MakeNameless(PlayerController& player) {
    const NetworkUserProfile& was = *player.UserProfile();
    auto unnamed =
        std::make_shared<NetworkUserProfile>("", was.UserTeam(), ++MatchManager::Instance()->MatchGlobalPlayerCounter,
                                             "", "", 0, 0, 0, player.IsBot(), UniqueId::Empty);
    unnamed->publicProfile = was.publicProfile;
    player.SetUserProfile(unnamed);
}

} // namespace

class HudInMatch : public OfflineMatch {
protected:
    Ref<Hud> hud() const { return Hud::Instance(); }
};

TEST_F(HudInMatch, KillsComeOneAFrameAndALineQueuedMeanwhileIsNotLeftBehind) {
    hud()->ShowKillFeed("Ana", "Bia", Team::A, UniqueId::Empty, "");
    hud()->ShowKillFeed("Cai", "Dora", Team::B, UniqueId::Empty, "Eli");
    EXPECT_THAT(LogLines(), ElementsAre("Ana Bia"));
    StepFrames();
    // The routine is on the kills when this comes; nothing else is queued after it.
    hud()->UserLeft("Zed");
    StepFrames(3);
    EXPECT_THAT(LogLines(), ElementsAre("Ana Bia", "Cai + Eli Dora", "Zed left!"));
}

// Between the names stands what killed; a death with nobody behind it has a mark of its own, an unknown item none.
TEST_F(HudInMatch, AKillLineShowsWhatKilledOrThatNobodyDid) {
    const auto weapon = human->GetWeaponManager()->CurrentWeapon();
    hud()->ShowKillFeed("Ana", "Bia", Team::A, weapon->GetUniqueId(), "");
    hud()->ShowKillFeed("Ana", "Bia", Team::A, UniqueId::Empty, "");
    hud()->ShowKillFeed("", "Bia", Team::B, UniqueId::Empty, "");
    StepFrames(3);
    ASSERT_THAT(LogLines(), ElementsAre("Ana Bia", "Ana Bia", "Bia"));
    EXPECT_EQ(LineIcon(0), weapon->Data()->InGameIcon());
    EXPECT_EQ(LineIcon(1), nullptr);
    EXPECT_NE(LineIcon(2), nullptr);
    EXPECT_NE(LineIcon(2), weapon->Data()->InGameIcon());
}

// The feed, the cards and the podium share the rule; the feed shows it here.
TEST_F(HudInMatch, ANamelessPlayerIsYouOnlyOnTheirOwnScreen) {
    const Ref<PlayerController> named = AddDummy(Team::B, Open + Vector3{0, 0, 3});
    const Ref<PlayerController> nameless = AddDummy(Team::B, Open + Vector3{0, 0, 6});
    for (const Ref<PlayerController> player : {human, nameless}) MakeNameless(*player);
    EXPECT_EQ(hud()->ShownName(human), "You");
    EXPECT_EQ(hud()->ShownName(nameless), "Player");
    EXPECT_EQ(hud()->ShownName(named), "Dummy");
    EXPECT_EQ(hud()->ShownName(nullptr), "");

    nameless->GetHealth()->TakeDamage(1e6f, human->Identity(), Vector3::Zero, false);
    StepFrames(2);
    EXPECT_THAT(LogLines(), testing::Contains("You Player"));
}

// The death panel and the feed name the same killer, also a nameless one who killed with something they put down.
TEST_F(HudInMatch, TheDeathPanelAndTheFeedNameTheKillerAlike) {
    const Ref<PlayerController> bot = AddDummy(Team::B, Open + Vector3{0, 0, 3});
    MakeNameless(*bot);
    const Ref<NetworkIdentity> spiders = Spawn<NetworkIdentity>();
    spiders->GetObject().AddComponent<Owner>()->SetOwner(bot, UniqueId::Empty);

    human->GetHealth()->TakeDamage(1e6f, spiders, Vector3::Zero, false);
    StepFrames(3);
    const Ref<SceneObject> panel = Scenes::FindObject("HudCanvas/Hud/Spawn")->Find("Killer");
    ASSERT_TRUE(panel->ActiveSelf());
    EXPECT_EQ(panel->Find("Name")->GetComponent<Label>()->Text(), "Player");
    EXPECT_THAT(LogLines(), testing::Contains("Player Rookie"));
}

// A fall ends a life as a shot does, though nobody is behind it: the spawn screen without the panel of whoever killed
// the life before, the view from outside, and a line in everyone's feed.
TEST_F(HudInMatch, AFallIsShownAsADeathWithNobodyBehindIt) {
    const Ref<PlayerController> bot = AddDummy(Team::B, Open + Vector3{0, 0, 3});
    human->GetHealth()->TakeDamage(1e6f, bot->Identity(), Vector3::Zero, false);
    StepFrames(3);
    const Ref<SceneObject> spawn = Scenes::FindObject("HudCanvas/Hud/Spawn");
    ASSERT_TRUE(spawn->Find("Killer")->ActiveSelf());
    human->RespawnNow();
    StepFrames(2);
    human->FinishSafeSpawn();
    ASSERT_TRUE(StepUntil([&] { return !spawn->ActiveInHierarchy(); }));

    Place(*human, Open.WithY(LevelGlobals::KillHeight() - 1), 90);
    StepFrames(3);
    ASSERT_FALSE(human->IsAlive());
    EXPECT_TRUE(spawn->ActiveInHierarchy());
    EXPECT_FALSE(spawn->Find("Killer")->ActiveSelf());
    EXPECT_THAT(LogLines(), testing::ElementsAre("Dummy Rookie", "Rookie"));
    EXPECT_NE(LineIcon(1), nullptr) << "the fall's own mark stands where a weapon would";
    EXPECT_EQ(bot->UserProfile()->kills, 1) << "nobody earns a fall";
    EXPECT_TRUE(StepUntil([&] {
        return human->GetPerspectiveControl()->CurrentPerspective() == PerspectiveControl::Perspective::ThirdPerson;
    }));

    // With no killer's side to colour the line by, the one who fell still reads as friend or foe.
    bot->Kill();
    StepFrames(2);
    const auto victimColor = [](int line) {
        const Ref<SceneObject> log = Scenes::FindObject("HudCanvas/Hud/Log");
        return log->Children().at(line)->FindDescendant("Target")->GetComponent<Label>()->GetColor();
    };
    ASSERT_THAT(LogLines(), testing::ElementsAre("Dummy Rookie", "Rookie", "Dummy"));
    EXPECT_EQ(victimColor(0), victimColor(1));
    EXPECT_NE(victimColor(2), victimColor(1));
}

TEST_F(HudInMatch, HealthBelowFortyPercentPulsesAndDamageFeedsTheVignette) {
    const Ref<Health> health = human->GetHealth();
    const Ref<Tweener> pulse = Scenes::FindObject("HudCanvas/Hud/Health/Bg")->GetComponent<Tweener>();
    const auto vignette = Scenes::FindObject("HudCanvas/Hud/Vignette")->GetComponent<DamageIndicator>();
    health->SetCurrentHealth(health->MaxHealth() * 0.7f);
    // The lost 0.3 of the maximum, at an intensity of 2, less one frame of fading.
    EXPECT_NEAR(vignette->CurrentAlpha(), 0.6f, 1e-4f);
    StepFrames();
    health->SetCurrentHealth(health->MaxHealth() * 0.4f);
    StepFrames();
    EXPECT_FALSE(pulse->Enabled());
    health->SetCurrentHealth(health->MaxHealth() * 0.39f);
    StepFrames();
    EXPECT_TRUE(pulse->Enabled());
    health->SetCurrentHealth(health->MaxHealth());
    EXPECT_EQ(vignette->CurrentAlpha(), 0) << "healing clears it";
    health->SetCurrentHealth(health->MaxHealth() * 0.39f);
    EXPECT_EQ(Scenes::FindObject("HudCanvas/Hud/Health/Value")->GetComponent<Label>()->Text(),
              ToText(static_cast<int>(std::ceil(health->CurrentHealth()))));
}

// Faded out, the vignette rests; each later hit brings it back.
TEST_F(HudInMatch, TheVignetteComesBackWithEveryHitAfterFadingOut) {
    const Ref<Health> health = human->GetHealth();
    const auto vignette = Scenes::FindObject("HudCanvas/Hud/Vignette")->GetComponent<DamageIndicator>();
    const Ref<Image> image = vignette->GetComponent<Image>();
    for (const float left : {0.9f, 0.8f}) {
        SCOPED_TRACE(left);
        StepSeconds(2);
        EXPECT_FALSE(image->Enabled());
        EXPECT_TRUE(vignette->HooksIdle(Component::HasFrame));
        health->SetCurrentHealth(health->MaxHealth() * left);
        StepFrames();
        EXPECT_TRUE(image->Enabled());
        EXPECT_NEAR(image->GetColor().a, vignette->CurrentAlpha(), 1e-6f);
        EXPECT_GT(vignette->CurrentAlpha(), 0.1f);
    }
}

TEST_F(HudInMatch, AReusedDamageNumberStaysNearTheHit) {
    Random::Seed(7);
    std::set<const SceneObject*> numbers;
    for (int hit = 0; hit < 20; ++hit) {
        hud()->ShowHitFeedback(42.9f, 0.5f, {0, 1, 0});
        StepFrames();
        for (const Ref<DamageFeedback> number : Scenes::FindComponents<DamageFeedback>()) {
            numbers.insert(&number->GetObject());
            const Vector3 at = number->GetObject().Find("Number")->LocalPosition();
            EXPECT_LE(std::fabs(at.x), 30) << "hit " << hit;
            EXPECT_LE(std::fabs(at.y), 30) << "hit " << hit;
            EXPECT_EQ(number->GetObject().Find("Number")->GetComponent<Label>()->Text(), "42");
        }
        StepSeconds(1);
    }
    EXPECT_LT(numbers.size(), 20u) << "the numbers were not reused";
}

TEST_F(HudInMatch, ASecondBannerLayerGivesWayWithoutSilencingTheFirst) {
    const Ref<FeedbackMessages> first = FeedbackMessages::Instance();
    ASSERT_TRUE(first);
    const Ref<FeedbackMessages> second = Spawn<FeedbackMessages>();
    StepFrames();
    EXPECT_FALSE(second);
    EXPECT_EQ(FeedbackMessages::Instance(), first);
    FeedbackMessages::ShowMessage(FeedbackMessage::Kill_Headshot, FeedbackAnimation::Level_1);
    EXPECT_EQ(first->MessageTranslated(), "HEADSHOT");
}

TEST_F(HudInMatch, KillsWithinEightSecondsOfEachOtherChain) {
    const Ref<FeedbackMessages> banners = FeedbackMessages::Instance();
    // At 0, 5 and 12 s: a double, then a triple. Then 9 s of quiet ends the chain.
    const std::pair<double, const char*> kills[] = {{0, ""}, {5, "DOUBLE KILL"}, {7, "TRIPLE KILL"}, {9, ""}};
    for (const auto& [wait, banner] : kills) {
        StepSeconds(wait);
        const std::string before = banners->MessageTranslated();
        FeedbackMessages::RegisterKill();
        EXPECT_EQ(banners->MessageTranslated(), *banner ? banner : before) << "after " << wait << " s";
    }
    EXPECT_EQ(banners->KilledInARow(), 1);
}

// The total stays clear of the zone's marker below the score bar, where a player standing in the zone sees it, and
// the points go under the spawn screen.
TEST_F(HudInMatch, PointsShowClearOfTheZoneMarkerAndUnderTheSpawnScreen) {
    const Ref<SceneObject> hudRoot = Scenes::FindObject("HudCanvas/Hud");
    const Ref<SceneObject> marker = hudRoot->Find("ObjectiveTop");
    marker->SetActive(true);
    FeedbackMessages::EarnPoints(FeedbackMessage::Kill_Enemy, FeedbackMessages::points_kill);
    FeedbackMessages::EarnPoints(FeedbackMessage::Kill_Headshot, FeedbackMessages::points_headShot);
    StepFrames();
    const Rect total = LayoutRect::Of(*hudRoot->Find("Feedback/Total")).ScreenBounds();
    for (const Ref<SceneObject> part : {marker, marker->Find("Label")}) {
        SCOPED_TRACE(part->Name());
        EXPECT_FALSE(total.Overlaps(LayoutRect::Of(*part).ScreenBounds()));
    }
    EXPECT_LT(hudRoot->Find("Feedback")->SiblingIndex(), hudRoot->Find("Spawn")->SiblingIndex());
}

// Under the spawn screen the lines of points would show between its cards: they hide while it shows, and show again
// once the player is back.
TEST_F(HudInMatch, ThePointsHideWhileTheSpawnScreenShows) {
    const Ref<SceneObject> points = Scenes::FindObject("HudCanvas/Hud/Feedback/Points");
    const auto shown = [&] {
        return std::ranges::count_if(points->Children(),
                                     [](const Ref<SceneObject>& line) { return ScreenMarkerLayer::IsShown(*line); });
    };
    const Ref<SceneObject> spawn = Scenes::FindComponents<SpawnScreen>(Inactive::Include).at(0)->GetObject();
    const Ref<PlayerController> bot = AddDummy(Team::B, Open + Vector3{0, 0, 3});
    human->GetHealth()->TakeDamage(1e6f, bot->Identity(), Vector3::Zero, false);
    ASSERT_TRUE(StepUntil([&] { return spawn->Find("Content")->ActiveInHierarchy(); }));
    // A kill that lands after the death, as a grenade's can.
    FeedbackMessages::EarnPoints(FeedbackMessage::Kill_Enemy, FeedbackMessages::points_kill);
    StepFrames();
    EXPECT_EQ(shown(), 0);
    for (const std::string& fault : Engine::LayoutCheck::Faults())
        EXPECT_EQ(fault.find("Feedback"), std::string::npos) << fault;

    human->RespawnNow();
    StepFrames(2);
    human->FinishSafeSpawn();
    ASSERT_TRUE(StepUntil([&] { return !spawn->ActiveInHierarchy(); }));
    FeedbackMessages::EarnPoints(FeedbackMessage::Kill_Enemy, FeedbackMessages::points_kill);
    StepFrames();
    EXPECT_GE(shown(), 1);
}

// A number on an enemy under the crosshair, near or far, keeps one size on screen and stays below the lines of points,
// however many there are.
TEST_F(HudInMatch, ADamageNumberKeepsItsSizeAndClearOfTheKillsPoints) {
    using enum FeedbackMessage;
    std::vector<float> heights;
    for (const float metres : {1.5f, 25.0f}) {
        SCOPED_TRACE(metres);
        const Ref<SceneObject> eye = Camera::Main()->GetObject();
        hud()->ShowHitFeedback(35, 1, eye->Position() + eye->Forward() * metres);
        for (const FeedbackMessage award : {Kill_Headshot, Kill_Enemy, Kill_Assist, Kill_Enemy})
            FeedbackMessages::EarnPoints(award, 50);
        StepFrames(2);
        const auto numbers = Scenes::FindComponents<DamageFeedback>();
        ASSERT_EQ(numbers.size(), 1u);
        const LayoutRect& number = LayoutRect::Of(*numbers[0]->GetObject().Find("Number"));
        // While it pops, at its largest.
        for (const Ref<SceneObject> line : Scenes::FindObject("HudCanvas/Hud/Feedback/Points")->Children()) {
            SCOPED_TRACE(line->Name());
            EXPECT_TRUE(line->ActiveSelf());
            EXPECT_FALSE(number.ScreenBounds().Overlaps(LayoutRect::Of(*line).ScreenBounds()));
        }
        StepSeconds(0.4);
        heights.push_back(number.ScreenBounds().height);
        StepSeconds(2);
    }
    EXPECT_NEAR(heights[0], heights[1], heights[1] * 0.05f);
}

TEST_F(HudInMatch, PointsAddUpWhileTheyComeWithinFourSeconds) {
    const Ref<FeedbackMessages> banners = FeedbackMessages::Instance();
    const auto total = Scenes::FindObject("HudCanvas/Hud/Feedback/Total")->GetComponent<Label>();
    FeedbackMessages::EarnPoints(FeedbackMessage::Kill_Enemy, FeedbackMessages::points_kill);
    EXPECT_EQ(banners->AccumulatedPoints(), 100);
    FeedbackMessages::EarnPoints(FeedbackMessage::Kill_Headshot, FeedbackMessages::points_headShot);
    EXPECT_EQ(total->Text(), "+ 105");
    StepSeconds(4.1);
    EXPECT_EQ(banners->AccumulatedPoints(), 0);

    banners->SetDontShowMessages(true);
    FeedbackMessages::EarnPoints(FeedbackMessage::Kill_Enemy, FeedbackMessages::points_kill);
    EXPECT_EQ(banners->AccumulatedPoints(), 0);
}

class HudInConquest : public HudInMatch {
protected:
    GameMode Mode() const override { return GameMode::Conquest; }
};

// The spawn screen is a choice to make first: the way to the zone shows once the player is in.
TEST_F(HudInConquest, TheZoneMarkerWaitsForTheDeploy) {
    const Ref<SceneObject> marker = Scenes::FindObject("HudCanvas/Hud/Objective");
    App::PrivateUser()->Tutorial().SkipAllTutorial();
    human->SetInitTimer(0);
    hud()->SetPlayer(human);
    StepFrames(3);
    EXPECT_FALSE(marker->ActiveSelf());
    human->Deploy();
    StepFrames(3);
    EXPECT_TRUE(marker->ActiveSelf());
}

// The zone's marker steps off the lines of points over the crosshair, and their total, while they show, and comes
// back over its zone once they have faded.
TEST_F(HudInConquest, TheZoneMarkerStepsOffThePointsWhileTheyShow) {
    const Ref<SceneObject> hudRoot = Scenes::FindObject("HudCanvas/Hud");
    const Ref<SceneObject> marker = hudRoot->Find("Objective");
    const Vector3 zone = MatchManager::Instance()->GetObjective()->GetObject().Position() + Vector3::Up * 2.5f;
    // The middle of the lines' place, which holds them however many show.
    const Rect lines = LayoutRect::Of(*hudRoot->Find("Feedback/Points")).ScreenBounds();
    const Rect middle{lines.x, lines.Center().y - 1, lines.width, 2};
    // Far enough to stand outside the zone, then looking down until the zone lies on the middle line.
    const Vector3 stand = (zone + Vector3::Left * 20).WithY(0);
    const float yaw = Quaternion::LookRotation(Vector3::Right).EulerAngles().y;
    Place(*human, stand, yaw);
    StepFrames();
    float pitch = Quaternion::LookRotation(zone - human->ShootPoint()->Position()).EulerAngles().x;
    for (int step = 0; step < 200 && Camera::Main()->WorldToScreen(zone).y < middle.Center().y; ++step) {
        Place(*human, stand, yaw, pitch += 0.1f);
        StepFrames();
    }
    StepFrames(3);
    const auto markerBox = [&] { return ScreenMarkerLayer::DrawnBounds(*marker).value(); };
    ASSERT_TRUE(markerBox().Overlaps(middle));

    for (const FeedbackMessage award : {FeedbackMessage::Kill_Enemy, FeedbackMessage::CON_Conquest})
        FeedbackMessages::EarnPoints(award, 100);
    StepFrames(3);
    for (const char* part : {"Feedback/Points/L1", "Feedback/Points/L2", "Feedback/Total"}) {
        SCOPED_TRACE(part);
        const std::optional<Rect> drawn = ScreenMarkerLayer::DrawnBounds(*hudRoot->Find(part));
        ASSERT_TRUE(drawn);
        EXPECT_FALSE(markerBox().Overlaps(*drawn));
    }

    StepSeconds(3);
    EXPECT_TRUE(markerBox().Overlaps(middle));
}

TEST(Hud, ClockReadsMinutesAndTwoDigitSeconds) {
    const std::pair<float, const char*> cases[] = {{125.7f, "2:05"}, {59.9f, "0:59"}, {0, "0:00"}, {600, "10:00"}};
    for (const auto& [seconds, text] : cases) EXPECT_EQ(Hud::MatchTimeText(seconds), text) << seconds;
}

TEST(Hud, AMarkerOutOfSightSlidesAlongItsDirectionToTheBorder) {
    const Vector2 border{800, 400};
    EXPECT_EQ(Hud::LimitBounds({1600, 400}, border), Vector2(800, 200));
    EXPECT_EQ(Hud::LimitBounds({100, -800}, border), Vector2(50, -400));
    EXPECT_EQ(Hud::LimitBounds({-1600, -400}, border), Vector2(-800, -200));
}

// The zone's marker (its ring and the label under it) steps off the banner, the kill feed and the corners' buttons
// the shortest way that stays on screen, and stays put when there is none.
TEST(Hud, TheObjectiveMarkerStepsOffWhatItWouldCover) {
    const Rect marker{-48, -78, 96, 126};
    const Vector2 limits{772, 352};
    const Rect banner{-450, 176, 900, 80}, feed{376, 334, 560, 94}, wall{-1000, -600, 2000, 1200};
    struct Case {
        Vector2 at;
        std::vector<Rect> areas;
        Vector2 expected;
    };
    const Case cases[] = {
        {{0, 0}, {banner, feed}, {0, 0}},
        // Below the banner is nearer than above it.
        {{100, 210}, {banner}, {100, 120}},
        {{100, 250}, {banner}, {100, 342}},
        // At the top edge under the feed: up is off screen, so it goes down under the feed's lines.
        {{700, 352}, {feed}, {700, 278}},
        // Under the feed it meets another part, and goes on below that one.
        {{500, 352}, {feed, Rect{300, 150, 400, 130}}, {500, 94}},
        {{0, 0}, {wall}, {0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Hud::KeptClear(c.at, marker, c.areas, limits), c.expected) << c.at.x << ", " << c.at.y;
}

TEST(QuickChat, TheSenderIsNamedInTheColourOfTheirSideAndTheirNickShowsAsWritten) {
    EXPECT_EQ(InGameChatManager::SenderName(true, true, "Ana"),
              "<size=18><color=white>[TEAM] </color></size><color=#70FFB4>Ana</color>");
    EXPECT_EQ(InGameChatManager::SenderName(false, false, "Bia"), "<color=#FF9D5E>Bia</color>");

    const Ref<Label> label = Spawn<Label>();
    label->SetText(InGameChatManager::SenderName(false, false, "<color=red>Boss</color>"));
    EXPECT_EQ(label->PlainText(), "<color=red>Boss</color>");
}

TEST(ScreenMarker, ShrinksOverTheFarthestDepth) {
    const Ref<WorldToScreenHudItem> marker = Spawn<WorldToScreenHudItem>();
    const std::pair<float, float> cases[] = {{5, 1}, {505, 0.5545f}, {2000, 0.109f}};
    for (const auto& [depth, scale] : cases) EXPECT_NEAR(marker->ScaleAt(depth).x, scale, 1e-4f) << depth;
}

TEST_F(HudInMatch, TheSpawnScreenOffersEachCompleteLoadoutAndMoreWhileThereIsRoom) {
    const Ref<SpawnScreen> screen = Scenes::FindComponents<SpawnScreen>(Inactive::Include).at(0);
    auto& loadouts = human->UserProfile()->publicProfile->loadouts;
    const auto cards = [&] {
        int ready = 0, more = 0;
        for (const Ref<LoadoutSpawnItem> card :
             screen->GetObject().GetComponentsInChildren<LoadoutSpawnItem>(Inactive::Include))
            (card->GetLoadout() ? ready : more) += 1;
        return std::pair(ready, more);
    };
    loadouts.resize(1);
    screen->Init(human);
    StepFrames();
    EXPECT_EQ(cards(), std::pair(1, 1));

    const auto incomplete = MakeLoadout();
    incomplete->character = nullptr;
    loadouts = {loadouts[0], incomplete, MakeLoadout("rockets", "carbine")};
    screen->Init(human);
    StepFrames();
    EXPECT_EQ(cards(), std::pair(2, 0)) << "a full set of loadouts leaves nothing to get";
}

// The game picks the loadout that a player goes in with: the spawn screen rings it and says when it deploys by itself.
TEST_F(HudInMatch, TheLoadoutThatGoesInByItselfIsMarkedWithTheSecondsLeft) {
    const Ref<SpawnScreen> screen = Scenes::FindComponents<SpawnScreen>(Inactive::Include).at(0);
    auto& loadouts = human->UserProfile()->publicProfile->loadouts;
    loadouts = {loadouts[0], MakeLoadout("rockets", "carbine")};
    human->SetCharacterAndWeapon(1, true);
    human->SetInitTimer(human->InitTime() - 7.5f);
    screen->Init(human);
    screen->GetObject().SetActive(true);
    StepFrames();
    const auto ringed = [&](size_t loadout) {
        for (const Ref<LoadoutSpawnItem> shown : screen->GetObject().GetComponentsInChildren<LoadoutSpawnItem>())
            if (shown->GetLoadout() == loadouts.at(loadout)) return shown->GetObject().Find("Chosen")->ActiveSelf();
        return false;
    };
    const Ref<SceneObject> note = screen->GetObject().Find("Content/AutoDeploy");
    EXPECT_FALSE(ringed(0));
    EXPECT_TRUE(ringed(1));
    ASSERT_TRUE(note->ActiveSelf());
    EXPECT_EQ(note->GetComponent<Label>()->Text(),
              "Going in with " + loadouts[1]->character->Data()->Title() + " in 8 s");

    // Back on the screen after a death, the same loadout comes back once its wait is over.
    human->SetInitTimer(human->InitTime());
    StepFrames();
    EXPECT_TRUE(ringed(1));
    EXPECT_FALSE(note->ActiveSelf());
}

TEST_F(HudInMatch, AConsumableChoiceIsSelectedWhileItIsEquippedAndHasUsesLeft) {
    const auto choice =
        Instantiate(Resources::Load<SceneObject>("hud/parts/power-up-choice"))->GetComponent<PowerUpSpawnItem>();
    const auto grenade = human->OffensiveConsumableItem();
    ASSERT_TRUE(grenade);
    grenade->SetMatchAmount(1);
    choice->Setup(human, grenade);
    EXPECT_TRUE(choice->IsSelected());
    grenade->SetMatchAmount(0);
    StepFrames();
    EXPECT_FALSE(choice->IsSelected());
    EXPECT_TRUE(choice->GetObject().Find("Empty")->ActiveSelf());

    choice->Setup(human, nullptr);
    EXPECT_TRUE(choice->GetObject().Find("EmptyNoIcon")->ActiveSelf());
    EXPECT_FALSE(choice->GetComponent<Button>()->Interactable());
}

TEST_F(HudInMatch, AWeaponThatWasNotFoundCannotBeChosen) {
    const auto choice =
        Instantiate(Resources::Load<SceneObject>("hud/parts/weapon-choice"))->GetComponent<WeaponSpawnItem>();
    int chosen = 0;
    choice->EventSelected.Add([&](Ref<WeaponSpawnItem>) { ++chosen; });
    choice->Setup(human->PrimaryWeapon(), true);
    choice->Selected();
    choice->MarkNotFound();
    choice->Selected();
    EXPECT_EQ(chosen, 1);
}

TEST_F(HudInMatch, AnUltimateCardCountsDownInWholeSecondsAndFadesWhenItEnds) {
    const auto card = Instantiate(Resources::Load<SceneObject>("hud/parts/ultimate-card"))->GetComponent<LogUltimate>();
    const Ref<Label> delay = card->GetObject().Find("Delay")->GetComponent<Label>();
    card->Init(2.5f, human->NetworkObjectId());
    EXPECT_EQ(card->GetObject().Find("Bg")->GetComponent<Image>()->GetColor(), Color::White) << "the local player's";
    std::vector<std::string> shown;
    for (int frame = 0; frame < 150; ++frame) {
        StepFrames();
        if (shown.empty() || shown.back() != delay->Text()) shown.push_back(delay->Text());
    }
    EXPECT_THAT(shown, ElementsAre("3", "2", "1", ""));
    card->UltimateEnded();
    StepSeconds(1.1);
    EXPECT_FALSE(card);
}

// A card on the top bar rests between ultimates, and counts each one down from the frame it starts.
TEST_F(HudInMatch, ATopBarCardCountsDownEveryUltimateOfItsPlayer) {
    StepFrames(2);
    const Ref<TopBarPlayersHud> bar = Scenes::FindComponents<TopBarPlayersHud>().at(0);
    const Ref<InGameTopBarCardController> card = bar->GetCardController(human->NetworkObjectId());
    ASSERT_TRUE(card);
    const Ref<Label> countdown = card->GetObject().Find("CountdownText")->GetComponent<Label>();
    for (const float seconds : {2.5f, 1.2f}) {
        SCOPED_TRACE(seconds);
        StepSeconds(1);
        EXPECT_TRUE(card->HooksIdle(Component::HasFrame));
        hud()->LogUltimtate(seconds, human->NetworkObjectId());
        std::vector<std::string> shown;
        for (int frame = 0; frame < 150; ++frame) {
            StepFrames();
            if (shown.empty() || shown.back() != countdown->Text()) shown.push_back(countdown->Text());
        }
        const std::vector<std::string> expected =
            seconds > 2 ? std::vector<std::string>{"3", "2", "1", ""} : std::vector<std::string>{"2", "1", ""};
        EXPECT_EQ(shown, expected);
    }
}

// With the mouse in use the sticks rest unseen; the first finger down brings the one under it to follow it.
// Gameplay tells the HUD through events: the human's hits and consumables go to the HUD it was given, which a lesson
// that hides the HUD leaves bound, and every player's ultimate goes to its card.
TEST_F(HudInMatch, AHiddenHudStillFollowsItsPlayerAndEveryUltimate) {
    StepFrames(2);
    const Ref<SceneObject> marker = hud()->GetObject().Find("HitMarker");
    const Ref<TopBarPlayersHud> bar = Scenes::FindComponents<TopBarPlayersHud>().at(0);
    const Ref<SceneObject> inUse = bar->GetCardController(human->NetworkObjectId())->GetObject().Find("Active");
    InGameScreens::Instance()->HideScreen<Hud>();
    StepFrames();

    human->ServerHitEnemy(12, 0, human->GetObject().Position() + Vector3::Forward * 3);
    EXPECT_TRUE(marker->ActiveSelf()) << "the hit marker";
    human->GetUltimateManager()->StartUltimateLog(human->NetworkObjectId());
    EXPECT_TRUE(inUse->ActiveSelf()) << "the card's ultimate in use";
    human->GetUltimateManager()->EndUltimateLog(human->NetworkObjectId());
    EXPECT_FALSE(inUse->ActiveSelf());
}

TEST_F(HudInMatch, AStickRestsWhileTheMouseIsInUseAndFollowsTheFirstFinger) {
    StepFrames(3);
    const Ref<VirtualJoystick> stick = Scenes::FindObject("MoveStick")->GetComponent<VirtualJoystick>();
    const Ref<AlphaGroup> look = stick->GetObject().Find("Origin")->GetComponent<AlphaGroup>();
    EXPECT_TRUE(stick->HooksIdle(Component::HasFrame));
    EXPECT_EQ(look->Alpha(), 0);

    const Vector2 start{Screen::Width() * 0.2f, Screen::Height() * 0.5f};
    InputQueue::PostTouch(7, TouchPhase::Began, start);
    StepFrames();
    EXPECT_TRUE(stick->IsDragging());
    EXPECT_GT(look->Alpha(), 0);
    InputQueue::PostTouch(7, TouchPhase::Moved, start + Vector2{200, 0});
    StepFrames();
    EXPECT_GT(stick->InputValue().x, 0.5f);
    InputQueue::PostTouch(7, TouchPhase::Ended, start + Vector2{200, 0});
    StepFrames(2);
    EXPECT_FALSE(stick->IsDragging());
    EXPECT_EQ(stick->InputValue(), Vector2{});
    EXPECT_FALSE(stick->HooksIdle(Component::HasFrame)) << "the touch screen is in use now";
}

TEST_F(HudInMatch, AnUltimateCardWithoutAnOwnerCountsNothing) {
    const auto card = Instantiate(Resources::Load<SceneObject>("hud/parts/ultimate-card"))->GetComponent<LogUltimate>();
    card->Init(9, 0);
    StepFrames(3);
    EXPECT_EQ(card->GetObject().Find("Delay")->GetComponent<Label>()->Text(), "");
    EXPECT_NE(card->GetObject().Find("Bg")->GetComponent<Image>()->GetColor(), Color::White)
        << "the empty well, not a blank tile";
}

TEST(InGameScreens, FindsAndShowsTheFirstLayerOfAKindAndHidesEveryOne) {
    UseContent({{"screens.yaml", R"(
name: Screens
InGameScreens: {screens: [./A, ./B, ./C]}
children:
  - {name: A, active: false, Label: {}}
  - {name: B, active: false, Label: {}}
  - {name: C, Image: {}}
)"}});
    const Ref<SceneObject> root = Instantiate(Resources::Load<SceneObject>("screens"));
    const Ref<InGameScreens> screens = InGameScreens::Instance();
    const auto layer = [&](const char* name) { return root->Find(name); };
    EXPECT_EQ(screens->ShowScreen<Label>(), layer("A")->GetComponent<Label>());
    EXPECT_TRUE(layer("A")->ActiveSelf());
    EXPECT_FALSE(layer("B")->ActiveSelf());
    layer("B")->SetActive(true);
    screens->HideScreen<Label>();
    EXPECT_FALSE(layer("A")->ActiveSelf() || layer("B")->ActiveSelf());
    EXPECT_TRUE(layer("C")->ActiveSelf());

    Destroy(layer("A"));
    StepFrames();
    EXPECT_EQ(screens->GetScreen<Label>(), layer("B")->GetComponent<Label>());
    EXPECT_FALSE(screens->GetScreen<Button>());
    InGameScreens::HideAll();
    EXPECT_FALSE(layer("C")->ActiveSelf());
}

TEST_F(HudInMatch, TheSettingsChecksFollowTheStoredChoices) {
    const Ref<InGameSettingsPopup> settings = Scenes::FindComponents<InGameSettingsPopup>(Inactive::Include).at(0);
    settings->GetObject().SetActive(true);
    const Ref<SceneObject> check = settings->GetObject().Find("Window/AutoShoot/Check");
    const bool before = InputManager::AutoShootSet();
    EXPECT_EQ(check->ActiveSelf(), before);
    EXPECT_FALSE(settings->GetObject().Find("Window/Haptic")->ActiveSelf());
    settings->ToggleAutoShoot();
    EXPECT_EQ(InputManager::AutoShootSet(), !before);
    EXPECT_EQ(check->ActiveSelf(), !before);
    EXPECT_EQ(Scenes::FindObject("HudCanvas/Hud/LeftShoot") != nullptr, before)
        << "the shoot button of the manual mode";
    settings->ToggleAutoShoot();
    EXPECT_EQ(InputManager::AutoShootSet(), before);
    EXPECT_EQ(check->ActiveSelf(), before);
}

TEST_F(HudInMatch, ChoosingTheShootingModeStoresItAndClosesTheExplanation) {
    const Ref<SceneObject> choose = Scenes::FindObject("HudCanvas/Hud/Explanations")->Find("ChooseMode");
    hud()->ShowExplanationPopUp(Hud::ExplanationPopUp::ChooseMode);
    EXPECT_TRUE(hud()->IsReadingExplanationPopup());
    EXPECT_TRUE(choose->ActiveSelf());
    hud()->ChooseManualModeOnTutorial();
    EXPECT_FALSE(InputManager::AutoShootSet());
    EXPECT_FALSE(hud()->IsReadingExplanationPopup());
    EXPECT_FALSE(choose->ActiveSelf());
    hud()->ChooseAutoShootModeOnTutorial();
    EXPECT_TRUE(InputManager::AutoShootSet());
}

namespace {
/// The ranking shown once the match is over.
Ref<GameRanking> FinalRanking() {
    for (const Ref<GameRanking> ranking : Scenes::FindComponents<GameRanking>(Inactive::Include))
        if (ranking->GetObject().Name() == "FinalRanking") return ranking;
    return {};
}
} // namespace

// Before the first deploy, as after a death, the spawn screen's cards lie where the fight's controls stand.
TEST_F(HudInMatch, BeforeTheDeployTheControlsWaitUnderTheSpawnScreen) {
    const Ref<SpawnScreen> screen = Scenes::FindComponents<SpawnScreen>(Inactive::Include).at(0);
    const Ref<SceneObject> rightBar = Scenes::FindObject("HudCanvas/Hud/RightBar");
    App::PrivateUser()->Tutorial().SkipAllTutorial();
    human->SetInitTimer(0);
    hud()->SetPlayer(human);
    StepFrames();
    ASSERT_TRUE(screen->GetObject().ActiveSelf());
    EXPECT_FALSE(rightBar->ActiveSelf());

    human->Deploy();
    StepFrames();
    EXPECT_FALSE(screen->GetObject().ActiveSelf());
    EXPECT_TRUE(rightBar->ActiveSelf());
}

// The podium stands in the arena: from the moment it shows, the fight around it is gone, the players and their tags.
TEST_F(HudInMatch, ThePodiumShowsWithoutTheFightAroundIt) {
    MatchEndInfoMessage end;
    end.victoriousTeam = TeamUtils::GetEnemy(human->GetTeam());
    for (const Ref<PlayerController> player : MatchManager::GetPlayersByTeam(end.victoriousTeam))
        end.ranking.push_back({.userId = player->UserProfile()->UserId(), .score = 100});
    hud()->ShowResult(false, end);
    const Ref<SceneObject> podium = Scenes::FindComponents<VictoryScreen>(Inactive::Include).at(0)->GetObject();
    ASSERT_TRUE(StepUntil([&] { return podium->ActiveSelf(); }));
    int bodies = 0;
    for (const Ref<PlayerController> player : MatchManager::GetAllPlayers())
        if (const Ref<PlayerModel> body = player->GetPerspectiveControl()->GetPlayerModel()) {
            ++bodies;
            EXPECT_FALSE(body->GetObject().ActiveInHierarchy()) << player->UserProfile()->UserNick();
        }
    EXPECT_GT(bodies, 0);
    EXPECT_FALSE(Scenes::FindComponents<TopBarPlayersHud>(Inactive::Include).at(0)->GetObject().ActiveInHierarchy());
}

// A tutorial's victory stands the player on the podium in the arena, as a match's does its winners, rather than
// showing its banner over whatever the view last faced.
TEST_F(HudInMatch, TheTutorialsVictoryStandsThePlayerOnThePodium) {
    hud()->ShowVictoryScreen();
    const Ref<SceneObject> podium = Scenes::FindComponents<VictoryScreen>(Inactive::Include).at(0)->GetObject();
    ASSERT_TRUE(podium->ActiveSelf());
    EXPECT_TRUE(podium->Find("Stage/Camera")->ActiveInHierarchy());
    EXPECT_EQ(podium->Find("Stage/Steps/First/Hero")->Children().size(), 1u);
    EXPECT_TRUE(podium->FindDescendant("Place1")->ActiveInHierarchy());
    EXPECT_FALSE(podium->FindDescendant("Place2")->ActiveInHierarchy());
    EXPECT_FALSE(human->GetPerspectiveControl()->GetPlayerModel()->GetObject().ActiveInHierarchy());

    // Its view stands over every camera of the arena, the intro's fly-in and kill cam too, which stay on to its end.
    Instantiate(Resources::Load<SceneObject>("match/tutorial-intro"), Placement{.active = false});
    const Ref<Camera> view = podium->Find("Stage/Camera")->GetComponent<Camera>();
    for (const Ref<Camera> other : Scenes::FindComponents<Camera>(Inactive::Include))
        if (other != view) EXPECT_LT(other->Order(), view->Order()) << other->GetObject().Name();
}

TEST_F(HudInMatch, TheFinalRankingGivesEachPlayerTheirResult) {
    const Ref<GameRanking> final = FinalRanking();
    ASSERT_TRUE(final);
    NetworkUserProfile& profile = *human->UserProfile();

    MatchEndInfoMessage end;
    end.victoriousTeam = profile.UserTeam();
    end.ranking.push_back({.userId = profile.UserId(), .score = 120, .trophiesDelta = 7, .kills = 3});
    // Someone who is not here, with no public id, as the bots have: no bot takes their result.
    end.ranking.push_back({.userId = "99|", .score = 999});
    final->FillMatchEnd(end);

    EXPECT_EQ(std::tuple(profile.score, profile.kills, profile.trophyDelta), std::tuple(120, 3, 7));
    for (const Ref<PlayerController> player : MatchManager::GetAllPlayers())
        EXPECT_NE(player->UserProfile()->score, 999) << player->UserProfile()->UserNick();
    const Ref<SceneObject> row = final->GetObject().Find("Window/Allies")->Children().at(0);
    EXPECT_EQ(row->Find("Trophies/Value")->GetComponent<Label>()->Text(), "7");
    // Each team's columns are headed, the trophies' column only where the rows show trophies.
    for (const char* heading : {"Window/AlliesHeading", "Window/EnemiesHeading"}) {
        const Ref<SceneObject> columns = final->GetObject().Find(heading);
        ASSERT_TRUE(columns && columns->Find("Score")) << heading;
        EXPECT_EQ(columns->Find("Trophies")->ActiveSelf(), row->Find("Trophies")->ActiveSelf()) << heading;
    }
}

// A conquest is the mode that earns trophies, though the casual rotation lists it too, and first: the result shows
// what was won or lost, beside the score, and heads the rows' trophy column.
TEST_F(HudInConquest, TheFinalRankingOfAConquestShowsTheTrophies) {
    const Ref<GameRanking> final = FinalRanking();
    ASSERT_TRUE(final);
    NetworkUserProfile& profile = *human->UserProfile();
    MatchEndInfoMessage end;
    end.victoriousTeam = TeamUtils::GetEnemy(profile.UserTeam());
    end.ranking.push_back({.userId = profile.UserId(), .score = 80, .trophiesDelta = -27});
    end.matchEndPlayerInfo.receivedTrophies = -27;
    final->FillMatchEnd(end);

    const Ref<SceneObject> window = final->GetObject().Find("Window");
    EXPECT_TRUE(window->Find("Rewards/Trophies")->ActiveSelf());
    EXPECT_EQ(window->Find("Rewards/Trophies/Value")->GetComponent<Label>()->Text(), "-27");
    EXPECT_TRUE(window->Find("AlliesHeading/Trophies")->ActiveSelf());

    // A loss of trophies, sign and all, fits beside its cup.
    final->GetObject().SetActive(true);
    StepFrames();
    for (const std::string& fault : Engine::LayoutCheck::Faults())
        EXPECT_THAT(fault, testing::Not(testing::HasSubstr("Trophies/Value"))) << fault;
}

// Only a winner earns coins: a draw or a defeat shows no coin without an amount beside the score.
TEST_F(HudInMatch, TheFinalRankingShowsCoinsOnlyToAWinner) {
    const Ref<GameRanking> final = FinalRanking();
    ASSERT_TRUE(final);
    const Ref<SceneObject> coins = final->GetObject().Find("Window/Rewards/Coins");
    ASSERT_TRUE(coins);
    const struct {
        const char* result;
        bool winner;
        Team victors;
    } cases[] = {{"draw", false, Team::None}, {"defeat", false, Team::B}, {"victory", true, Team::A}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.result);
        MatchEndInfoMessage end;
        end.victoriousTeam = c.victors;
        end.ranking.push_back({.userId = human->UserProfile()->UserId(), .score = 50});
        end.matchEndPlayerInfo = {.winner = c.winner, .receivedScore = 50, .receivedVictorySoft = c.winner ? 20 : 0};
        final->FillMatchEnd(end);
        EXPECT_EQ(coins->ActiveSelf(), c.winner);
        if (c.winner) EXPECT_EQ(coins->Find("Value")->GetComponent<Label>()->Text(), "20");
    }
}

TEST_F(HudInMatch, EveryBannerShowsAndThenFades) {
    const Ref<SceneObject> banner = Scenes::FindObject("HudCanvas/Hud/Feedback/Banner");
    const auto seen = [&] {
        float alpha = 1;
        for (const Ref<AlphaGroup> group : banner->GetComponentsInChildren<AlphaGroup>()) alpha *= group->Alpha();
        return alpha;
    };
    // The revenge between two levels, as a kill chain may bring them.
    for (const FeedbackAnimation animation :
         {FeedbackAnimation::Level_1, FeedbackAnimation::Revenge, FeedbackAnimation::Level_2}) {
        FeedbackMessages::ShowMessage(FeedbackMessage::Kill_Revenge, animation);
        StepSeconds(0.5);
        EXPECT_GT(seen(), 0.9f) << EnumName(animation);
        StepSeconds(2);
        EXPECT_LT(seen(), 0.1f) << EnumName(animation);
    }
}
