/*
 * Checks what damage, healing and death do to a player's health, to the scores of those who dealt
 * the damage and to the health bar. The tests hurt players mostly through Hurt and read the
 * outcome from the health, its bar or Score. Scores add up within a test, so a later expectation
 * includes what earlier kills paid. Where the bar follows a change in its frame call, frames are
 * stepped before it is looked at.
 */
#include "player/health/Health.h"
#include "data/ContentKey.h"
#include "match/network/NetworkUserProfile.h"
#include "player/health/Damageable.h"
#include "player/health/Owner.h"
#include "presentation/shell/WorldToScreenHudItem.h"
#include "support/OfflineMatch.h"

using namespace Engine;

namespace {

struct PlayerHealth : OfflineMatch {
    void SetUp() override {
        OfflineMatch::SetUp();
        enemy = AddDummy(Team::B, Open + Vector3::Left * 3);
        friendly = AddDummy(Team::A, Open + Vector3::Left * 6);
    }

    static void Hurt(Ref<PlayerController> victim, float amount, Ref<PlayerController> by, bool headShot = false) {
        victim->GetComponent<Damageable>()->TakeDamage(amount, by->Identity(), {}, headShot);
    }
    static int Score(Ref<PlayerController> player) { return player->UserProfile()->score; }
    // Two frames let the respawn take effect; then its protection is ended by hand, so that the
    // next Hurt counts at once.
    static void Revive(Ref<PlayerController> player) {
        player->RespawnNow();
        StepFrames(2);
        player->FinishSafeSpawn();
    }

    Ref<PlayerController> enemy, friendly;
};

} // namespace

TEST_F(PlayerHealth, AKillPaysTheKillerAndWhoeverDealtMoreThanHalf) {
    // The enemy has 500, so 251 and 249 kill it exactly, and the 100 after them pay nothing more.
    // The human gets 100 for the kill and 5 for the headshot; friendly gets 50, as 251 is more
    // than half of 500.
    Hurt(enemy, 251, friendly);
    Hurt(enemy, 249, human, true);
    Hurt(enemy, 100, human);
    EXPECT_FALSE(enemy->IsAlive());
    EXPECT_EQ(Score(human), 105);
    EXPECT_EQ(Score(friendly), 50);
    EXPECT_EQ(human->UserProfile()->kills, 1);
    EXPECT_EQ(human->UserProfile()->PlayerKillFeed().size(), 1u);

    Revive(enemy);
    // Exactly half is not enough: 250 of 500 leaves friendly at its earlier 50, while the plain
    // kill takes the human from 105 to 205.
    Hurt(enemy, 250, friendly);
    Hurt(enemy, 250, human);
    EXPECT_EQ(Score(human), 205);
    EXPECT_EQ(Score(friendly), 50);
}

TEST_F(PlayerHealth, ADeathWithoutAnAttackerForgetsEarlierDamage) {
    // 400 of 500 would earn friendly 50 if it still counted at the human's kill, but the death in
    // between ends that record.
    Hurt(enemy, 400, friendly);
    enemy->Kill();
    enemy->GetHealth()->SetCurrentHealth(500); // as on the server, where a respawn resets nothing
    Hurt(enemy, 500, human);
    EXPECT_EQ(Score(human), 100);
    EXPECT_EQ(Score(friendly), 0);
}

TEST_F(PlayerHealth, WhatAPlayerLeftBehindKillsInItsNameAndEvenAfterItHasGone) {
    const Ref<NetworkIdentity> mine = Spawn<NetworkIdentity>();
    mine->GetObject().AddComponent<Owner>()->SetOwner(friendly, ContentKey::IdOf("consumable/mine"));
    // The damage names the mine as its source, and the Owner on the mine leads the score to
    // friendly. Though passed as a headshot, it pays 100 and not 105.
    enemy->GetComponent<Damageable>()->TakeDamage(500, mine, {}, true);
    EXPECT_EQ(Score(friendly), 100);

    Revive(enemy);
    DestroyNow(friendly->GetObject());
    enemy->GetComponent<Damageable>()->TakeDamage(500, mine, {});
    EXPECT_FALSE(enemy->IsAlive());
}

TEST_F(PlayerHealth, MultipliersScaleDamageAndAsymptoticHealthNeverEnds) {
    Health& health = *enemy->GetHealth();
    // Kill is scaled like other damage: half of 500 is taken, and the enemy lives on with 250.
    health.SetReceiveDamageMultiplier(0.5f);
    health.Kill();
    EXPECT_EQ(health.CurrentHealth(), 250);

    health.SetAssyntoticDamage(true);
    // The 200 are halved to 100, yet only 50 go: 100 scaled by the 250 of 500 that are left. Even
    // the huge hit below leaves 1.
    Hurt(enemy, 200, human);
    EXPECT_EQ(health.CurrentHealth(), 200);
    Hurt(enemy, 1e6f, human);
    EXPECT_EQ(health.CurrentHealth(), 1);
}

TEST_F(PlayerHealth, AHeldDeathWaitsForItsRelease) {
    enemy->GetHealth()->SetDelayNotify(true);
    Hurt(enemy, 500, human);
    StepFrames(5);
    EXPECT_TRUE(enemy->IsAlive());
    enemy->GetHealth()->SetDelayNotify(false);
    StepFrames(2);
    EXPECT_FALSE(enemy->IsAlive());
}

TEST_F(PlayerHealth, OneHealerAtATimeHoldsTheWindow) {
    Health& health = *enemy->GetHealth();
    health.TakeDamage(100);
    // From 400, only one of these three calls heals, which gives 410: while the window is open,
    // healer 1 is refused a second time just as healer 2 is. The later call with true gets past
    // the window and stops at the full 500.
    for (const int healer : {1, 2, 1}) health.Restore(10, false, healer);
    EXPECT_EQ(health.CurrentHealth(), 410);
    health.Restore(1000, true, 2);
    EXPECT_EQ(health.CurrentHealth(), 500);
}

TEST_F(PlayerHealth, KillingOnesKillerIsRevengeOnce) {
    int revenges = 0;
    human->OnRevenge.Add([&] { ++revenges; });
    Hurt(human, 500, enemy);
    Revive(human);
    for (int kill = 0; kill < 2; ++kill) {
        Hurt(enemy, 500, human);
        Revive(enemy);
    }
    EXPECT_EQ(revenges, 1);
}

TEST_F(PlayerHealth, AreaDamageSparesTeammatesAndTheDead) {
    constexpr int TeamAHitLayer = 15;
    // The answer depends on the side that the hit's layer stands for and on whether the target
    // lives.
    EXPECT_FALSE(friendly->GetComponent<Damageable>()->CanReceiveHit(TeamAHitLayer));
    EXPECT_TRUE(enemy->GetComponent<Damageable>()->CanReceiveHit(TeamAHitLayer));
    enemy->Kill();
    EXPECT_FALSE(enemy->GetComponent<Damageable>()->CanReceiveHit(TeamAHitLayer));
}

// An enemy's bar shows for a second after it is aimed at, and its frame rests between; an ally's shows while it lives.
TEST_F(PlayerHealth, AnEnemysBarShowsAWhileAfterEachLookAndAnAllysAlways) {
    Health& health = *enemy->GetHealth();
    const auto shown = [&] { return health.HudItem()->IsVisible(); };
    const auto resting = [&] { return health.HooksIdle(Component::HasFrame); };
    StepFrames(2);
    EXPECT_FALSE(shown());
    EXPECT_TRUE(resting());
    // Looked at after 0.5 s and 1.1 s, the bar is caught on both sides of its one second. The
    // second round shows that an idle bar wakes again.
    for (int look = 0; look < 2; ++look) {
        health.ShowEnemyBar();
        StepSeconds(0.5);
        EXPECT_TRUE(shown()) << "look " << look;
        StepSeconds(0.6);
        EXPECT_FALSE(shown()) << "look " << look;
        EXPECT_TRUE(resting()) << "look " << look;
    }
    health.SetAlwaysVisible(true);
    EXPECT_TRUE(shown());
    enemy->Kill();
    StepFrames();
    EXPECT_FALSE(shown()) << "a dead one's bar hides, though it is always shown";
    Revive(enemy);
    // Revive has stepped frames with the bar still forced on, so here it must hide at once,
    // without a frame between.
    health.SetAlwaysVisible(false);
    EXPECT_FALSE(shown());
    health.SetIsEnemy(false);
    StepFrames();
    EXPECT_TRUE(shown()) << "an ally's shows while it lives";
}

// An ally's bar and the human's own rest once they show what they should, and wake for each change that they follow.
TEST_F(PlayerHealth, AnAllysBarRestsUntilItsLifeItsMarkerOrItsControlsChange) {
    Health& ally = *friendly->GetHealth();
    Health& own = *human->GetHealth();
    const auto shown = [](const Health& health) { return health.HudItem()->IsVisible(); };
    const auto resting = [](const Health& health) { return health.HooksIdle(Component::HasFrame); };
    StepFrames(2);
    EXPECT_TRUE(shown(ally));
    EXPECT_FALSE(shown(own)) << "the human's own would float over the camera";
    EXPECT_TRUE(resting(ally));
    EXPECT_TRUE(resting(own));

    friendly->Kill();
    StepFrames();
    EXPECT_FALSE(shown(ally)) << "a dead ally's bar hides";
    Revive(friendly);
    EXPECT_TRUE(shown(ally)) << "and comes back with it";
    EXPECT_TRUE(resting(ally));

    ally.HudItem()->Hide(); // as a tutorial's hint does
    StepFrames();
    EXPECT_TRUE(shown(ally)) << "an ally's bar shows while it lives, whoever hid it";
    own.HudItem()->Show();
    StepFrames();
    EXPECT_FALSE(shown(own));

    human->SetIsBot(true);
    StepFrames();
    EXPECT_TRUE(shown(own)) << "handed to a bot, the player is an ally like the others";
    human->SetIsBot(false);
    StepFrames();
    EXPECT_FALSE(shown(own)) << "taken over again";
    EXPECT_TRUE(resting(own));
}
