#include "data/EventHub.h"
#include "data/user/PrivateProfile.h"
#include "engine/assets/Preferences.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "platform/plugins/StandIn.h"
#include "presentation/shell/PopupManager.h"
#include "social/chat/ChatWidgets.h"
#include "social/chat/Mentions.h"
#include "social/chat/MessagesController.h"
#include "support/OfflineMenu.h"

#include <gmock/gmock.h>

using Vexlo::Modules::Mentions::VexloMentionsBinding;
using Vexlo::Modules::Mentions::VexloMentionsInputField;

namespace {

/// The phone's mention plug-in, which only notes that it was started.
struct MentionPlugin final : Platform::StandIn {
    static constexpr const char* ClassName = VexloMentionsBinding::PluginName;
    MentionPlugin() : StandIn(ClassName) {
        // An empty handler is enough: the call itself is recorded, and the tests count it through
        // Calls().
        On("start", [] {});
    }
};
PLUGIN_STAND_IN(MentionPlugin);

class ChatScreen : public OfflineMenu {
protected:
    static std::string ClanRoom(UniqueId clan) { return "chat/torvane/room/" + clan.ToString(); }
    // The id is set before the event is raised, so that listeners find the new clan when they are
    // called. The frames afterwards let their work finish.
    static void ChangeClan(UniqueId clan) {
        App::PrivateUser()->SetClanId(clan);
        App::GetEventHub()->ClanChanged.Raise();
        StepFrames();
    }
    static Ref<VexloMentionsInputField> Input() {
        return Engine::Scenes::FindComponents<VexloMentionsInputField>(Engine::Inactive::Include).at(0);
    }
};

} // namespace

TEST_F(ChatScreen, LeavesTheOldClansRoomForTheNewOne) {
    const UniqueId first = UniqueId::Generate(), second = UniqueId::Generate();
    ChangeClan(first);
    EXPECT_EQ(MessagesController::myClanTopic, ClanRoom(first));
    // A value other than 0, as if messages had been seen in the first room; moving to the second
    // must put it back to 0.
    Engine::Preferences::SetText("LastClanMessageSeen", "5");
    ChangeClan(second);
    EXPECT_EQ(MessagesController::myClanTopic, ClanRoom(second));
    EXPECT_EQ(Engine::Preferences::GetText("LastClanMessageSeen"), "0") << "the old room's tab was not cleared";
    // The empty id means no clan, and the topic is then empty too, not one built from that id.
    ChangeClan(UniqueId::Empty);
    EXPECT_EQ(MessagesController::myClanTopic, "");
}

// The field shows whether a message went out: sending empties it, a refusal keeps the text for
// later. No event follows the change of the ban, so SendMessage has to check the ban itself.
TEST_F(ChatScreen, ABannedPlayerSendsNothing) {
    const auto screen = Engine::Scenes::FindComponent<MessagesController>();
    App::PrivateUser()->SetBannedFromChatUntil(App::UtcNow().AddHours(1));
    Input()->SetText("hello");
    screen->SendMessage();
    EXPECT_EQ(Input()->Text(), "hello");
    App::PrivateUser()->SetBannedFromChatUntil(std::nullopt);
    screen->SendMessage();
    EXPECT_EQ(Input()->Text(), "");
}

// The button and the field are switched together when OnSynchronizationEvent is raised, off for a
// ban and on again once it is lifted.
TEST_F(ChatScreen, WhileBannedTheInputRowRestsUnderTheBanPanel) {
    const auto screen = Engine::Scenes::FindComponent<MessagesController>();
    const Ref<Engine::Button> send =
        screen->GetObject().FindDescendant("InputRow")->FindDescendant("Send")->GetComponent<Engine::Button>();
    App::PrivateUser()->SetBannedFromChatUntil(App::UtcNow().AddHours(1));
    App::GetEventHub()->OnSynchronizationEvent.Raise();
    EXPECT_FALSE(send->Interactable());
    EXPECT_FALSE(Input()->Interactable());
    App::PrivateUser()->SetBannedFromChatUntil(std::nullopt);
    App::GetEventHub()->OnSynchronizationEvent.Raise();
    TakeFaults(); // offline, the chat cannot connect again
    EXPECT_TRUE(send->Interactable());
    EXPECT_TRUE(Input()->Interactable());
}

// The time left is cut to whole seconds, not rounded. 24 hours and 400 ms read the same as 24
// hours, with 1d; 400 ms less than a day is 23:59:59.6 and reads 23h 59m 59s.
TEST_F(ChatScreen, TheBanCountsWholeSecondsLeft) {
    PopupManager::Instance()->ShowScreen<ChatPopUpWindow>();
    const auto panel = Engine::Scenes::FindComponents<ChatBanBlockPanel>(Engine::Inactive::Include).at(0);
    // The panel may be inactive, so it is switched on and given its first frames before its label
    // is read.
    panel->GetObject().SetActive(true);
    StepFrames();
    const auto shown = [&](TimeSpan left) {
        panel->UpdateRemaningTime(left);
        return panel->GetObject().Find("Time")->GetComponent<Engine::Label>()->Text();
    };
    const TimeSpan day = TimeSpan::FromHours(24);
    // A clock a part-second behind the server's sees a little more than the whole ban.
    EXPECT_EQ(shown(day + TimeSpan::FromMilliseconds(400)), shown(day));
    EXPECT_THAT(shown(day), testing::AllOf(testing::HasSubstr("1d"), testing::Not(testing::HasSubstr("1s"))));
    EXPECT_THAT(shown(day - TimeSpan::FromMilliseconds(400)), testing::HasSubstr("23h 59m 59s"));
}

TEST_F(ChatScreen, AGarbledAnswerOfTheMentionPluginLetsTheFieldOpenAgain) {
    const Ref<VexloMentionsInputField> input = Input();
    input->ShowMentions = true;
    // With ShowMentions set, opening the keyboard starts the plug-in, and the field counts as open
    // until an answer comes.
    input->OpenKeyboard();
    ASSERT_TRUE(input->KeyboardOpened());
    VexloMentionsBinding::Instance()->OnMessageSent("not json");
    EXPECT_FALSE(input->KeyboardOpened());
    input->OpenKeyboard();
    // Two starts: one from before the garbled answer and one from after it, so the second
    // OpenKeyboard did reach the plug-in.
    EXPECT_EQ(Platform::StandIn::Get<MentionPlugin>().Calls().size(), 2u);

    std::optional<std::vector<UniqueId>> mentioned;
    // The mentions are read inside the handler, so they must be in place before onEndEdit is
    // raised. If it were not raised, mentioned would stay nullopt.
    input->onEndEdit.Add([&](const std::string&) { mentioned = input->Mentions(); });
    const UniqueId bia = UniqueId::Generate();
    // The mentions object has ids as keys and names as values; the keys are what Mentions returns.
    VexloMentionsBinding::Instance()->OnMessageSent(R"({"message": "hi @bia", "mentions": {")" + bia.ToString() +
                                                    R"(": "bia"}})");
    EXPECT_THAT(mentioned, testing::Optional(testing::ElementsAre(bia)));
    EXPECT_FALSE(input->KeyboardOpened());
}

TEST_F(ChatScreen, RegisteringAMentionFieldStartsNoPlugin) {
    const Ref<VexloMentionsInputField> input = Input();
    // No map at all registers nothing, while the empty map below registers the field even with
    // nobody to mention.
    VexloMentionsBinding::Initialize(std::nullopt, *input);
    EXPECT_FALSE(VexloMentionsBinding::s_inputField) << "registered without mentionables";
    VexloMentionsBinding::Initialize(std::map<std::string, std::string>{}, *input);
    EXPECT_EQ(VexloMentionsBinding::s_inputField, input);
    EXPECT_FALSE(VexloMentionsBinding::s_initialized);
    EXPECT_TRUE(Platform::StandIn::Get<MentionPlugin>().Calls().empty());
    // The field is static, so it is cleared here to keep it from reaching later tests.
    VexloMentionsBinding::s_inputField = nullptr;
}
