#include "base/Files.h"
#include "engine/system/UserFolders.h"
#include "platform/plugins/BillingStandIn.h"
#include "platform/plugins/SignInStandIns.h"
#include "support/EngineTest.h"

// Anyone with the data folder can change what a stand-in keeps there. A damaged file must not stop the game.
TEST(StandInState, ADamagedFileStartsAfreshAndASoundOneIsRead) {
    Engine::UserFolders::Use(TestFolder());
    const auto file = Engine::UserFolders::Data() / "plugins" / "google-play.json";

    Files::WriteAtomically(Engine::UserFolders::Data() / "plugins" / "billing.json", R"({"paying": "yes"})");
    EXPECT_NO_THROW(Platform::BillingStandIn());
    // All three parse as JSON but have the wrong shape: an object where the list belongs, a number
    // as the id, and a list at the top.
    for (const char* damaged : {R"({"accounts": {"x": 5}})", R"({"accounts": [{"id": 7}]})", "[1, 2]"}) {
        Files::WriteAtomically(file, damaged);
        EXPECT_TRUE(Platform::SignInStandIn("google-play").AccountsKnown().empty()) << damaged;
    }
    Files::WriteAtomically(file, R"({"accounts": [{"id": "a1", "name": "Ana"}]})");
    const Platform::SignInStandIn signIn("google-play");
    // Stops the test here on another size, as the next line would read past an empty list.
    ASSERT_EQ(signIn.AccountsKnown().size(), 1u);
    EXPECT_EQ(signIn.AccountsKnown()[0].name, "Ana");
}
