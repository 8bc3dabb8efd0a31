#include "base/Files.h"
#include "base/Format.h"
#include "base/Text.h"
#include "engine/system/ChildProcess.h"
#include "support/DrivenGame.h"
#include "support/EngineTest.h"
#include "support/MenuJourney.h"
#include "support/MqttPeer.h"
#include "support/TestBackend.h"

#include <gmock/gmock.h>

using namespace std::literals;

namespace {

constexpr double ConnectDeadline = 60;
const std::string Rows = "/ChatPopup/Messages";

DrivenGame::Options Player(const TestBackend& backend, std::string name) {
    return {.name = std::move(name), .backend = backend.PublicFolder(), .realTime = true, .lookOver = true};
}

/// The rules come at the first opening.
void OpenChat(DrivenGame& player, bool first = true) {
    player.Click("/TopBar/Chat");
    if (first) {
        player.WaitFor("Chat rules");
        // Once the popup has faded in, so that the picture shows it and not the chat through it.
        player.Locate("/InfoPopupBig/Ok");
        player.Screenshot("rules");
        player.Click("/InfoPopupBig/Ok");
    }
    player.WaitForValue("ChatController.IsConnected", true, ConnectDeadline);
    player.WaitUntilGone("/ChatPopup/Reconnecting");
}

void Say(DrivenGame& player, std::string_view text) {
    player.Click("/ChatPopup/Input");
    player.Type(text);
    player.Click("/ChatPopup/Send");
}

/// The texts of the rows on the screen.
std::vector<std::string> Shown(DrivenGame& player) {
    return player.ReadAll<std::string>(Rows + "/MessageRow/Text:Label.Text");
}

void WaitToSee(DrivenGame& player, const std::string& text, double deadline = ConnectDeadline) {
    player.WaitUntil(
        "the chat shows \"" + text + "\"",
        [&] {
            return std::ranges::count_if(Shown(player),
                                         [&](const std::string& row) { return Text::Trim(row) == text; }) == 1;
        },
        deadline);
}

int TimesShown(DrivenGame& player, const std::string& text) {
    return static_cast<int>(
        std::ranges::count_if(Shown(player), [&](const std::string& row) { return Text::Trim(row) == text; }));
}

/// A peer that no game would be: a chat client written by hand, and the broker's own client for the back end.
struct Peer {
    const TestBackend& backend;
    std::unique_ptr<TestPlayer> login = backend.LogIn();

    int Port() const {
        const std::string config = Files::Read(backend.DataFolder() / "private" / "chat" / "broker.conf");
        const auto lines = Text::Split(config, '\n');
        return ParseInt(Text::Split(lines.at(lines.size() - 2), ' ').at(1));
    }
    std::unique_ptr<MqttPeer> Connect() const {
        auto chat =
            std::make_unique<MqttPeer>(ParseInt(Text::Split(login->profile["chat"]["url"].AsText(), ':').back()),
                                       "torvane:" + login->id.ToString(), login->token.ToString());
        EXPECT_TRUE(chat->Accepted());
        return chat;
    }
    /// What a subscriber hears in the room while `act` runs.
    std::string Listen(const std::string& topic, const std::function<void()>& act) const {
        const auto chat = Connect();
        chat->Subscribe(topic);
        act();
        std::string heard;
        for (const MqttPeer::Heard& message : chat->Listen(3s)) heard += message.payload + "\n";
        return heard;
    }
    void PublishAsBackEnd(const std::string& topic, const std::string& payload) const {
        const std::string secret = Files::Read(backend.DataFolder() / "private" / "chat" / "admin.secret");
        Engine::ChildProcess process({"mosquitto_pub",
                                      {"-h", "127.0.0.1", "-p", std::to_string(Port()), "-u", "gravik-backend", "-P",
                                       secret, "-t", topic, "-m", payload},
                                      {},
                                      backend.DataFolder() / "peer.log"});
        EXPECT_EQ(process.WaitForExit(30s), 0);
    }
    int HistoryStatus(const std::string& topic, bool token = true) const {
        const auto status = backend.DataFolder() / "status.txt";
        std::filesystem::remove(status);
        Engine::ChildProcess process(
            {"curl",
             {"-s", "-o", "/dev/null", "-w", "%{http_code}", "--cacert", backend.Authority().string(), "-H",
              "Authorization: Bearer " + (token ? login->token.ToString() : UniqueId::Generate().ToString()),
              backend.Address("web") + "/history/" + topic + "?userid=torvane:" + login->id.ToString() + "&limit=40"},
             {},
             status});
        process.WaitForExit(30s);
        return ParseInt(Files::Read(status));
    }
};

} // namespace

TEST(Journey, Chat) {
    TestBackend backend;
    DrivenGame ana(Player(backend, "ana")), bia(Player(backend, "bia"));
    ReachHome(backend, {&ana, &bia}, ConnectDeadline);

    OpenChat(ana);
    ana.Screenshot("empty");
    Say(ana, "hello bia");
    WaitToSee(ana, "hello bia");
    // The back key closes it, also while the text field holds the keys and a draft.
    ana.Click("/ChatPopup/Input");
    ana.Type("a draft");
    ana.Press(Engine::Key::Escape);
    ana.WaitUntilGone("/ChatPopup", 5);
    OpenChat(ana, false);

    OpenChat(bia);
    WaitToSee(bia, "hello bia");
    Say(bia, "hi ana, you shit, see www.cheats.example now");
    // A forbidden word goes with its comma.
    WaitToSee(ana, "hi ana, you *** see *** now");
    ana.Screenshot("talk");

    // Someone who comes later reads what was said.
    DrivenGame cai(Player(backend, "cai"));
    ReachHome(backend, {&cai}, ConnectDeadline);
    OpenChat(cai);
    WaitToSee(cai, "hello bia");
    WaitToSee(cai, "hi ana, you *** see *** now");
    cai.Screenshot("history");

    // The broker stops and comes back: so does the chat, and nothing shows twice.
    backend.Admin("chat-restart");
    ana.WaitForLog("Reconnect", ConnectDeadline);
    ana.WaitForValue("ChatController.IsConnected", true, ConnectDeadline);
    bia.WaitForValue("ChatController.IsConnected", true, ConnectDeadline);
    WaitToSee(ana, "hello bia");
    Say(bia, "back again");
    WaitToSee(ana, "back again");
    EXPECT_EQ(TimesShown(ana, "hello bia"), 1);
    ana.Screenshot("after-restart");

    // What a peer sends that is no chat message changes nothing.
    const Peer peer{backend};
    const std::string world = "chat/torvane/room/general";
    const auto hostile = peer.Connect();
    // Those that are messages come first, as a player may publish only a few at once.
    for (const std::string& payload :
         {R"({"type": 1, "id": ")" + UniqueId::Generate().ToString() +
              R"(", "message": null, "requestor": {"name": "<color=#FF0000>red</color>", "metadata": {"rank": 9999}}})",
          R"({"type": 1, "id": ")" + UniqueId::Generate().ToString() + R"(", "message": ")" + std::string(1000, 'a') +
              std::string(2000, '.') + R"("})",
          "not json"s, "[1, 2]"s, R"({"type": "x"})"s, R"({"id": "nope", "type": 1})"s,
          R"({"type": 7, "id": ")" + UniqueId::Generate().ToString() + R"("})"})
        hostile->Publish(world, payload);
    Say(bia, "still fine");
    WaitToSee(ana, "still fine");
    ana.Screenshot("after-garbage");

    // A reader who has scrolled back stays on the same rows, and is told how many came below.
    ana.ScrollTo(Rows, Rows + " > hello bia");
    Say(bia, "one more");
    Say(bia, "and another");
    ana.WaitUntil("ana is told of two new rows",
                  [&] { return ana.Shows("/ChatPopup/NewBelow") && ana.TextOf("/ChatPopup/NewBelow/Count") == "2"; });
    EXPECT_TRUE(ana.Shows(Rows + " > hello bia"));
    ana.Screenshot("new-below");
    ana.Click("/ChatPopup/NewBelow");
    WaitToSee(ana, "and another");
    ana.WaitUntilGone("/ChatPopup/NewBelow");
    ana.Resize(2340, 1080);
    ana.Screenshot("wide");
    ana.Resize(1280, 720);

    // A player who is not in a clan hears nothing from its room, nor reads its history.
    const std::string clanRoom = "chat/torvane/room/" + UniqueId::Generate().ToString();
    EXPECT_THAT(peer.Listen(clanRoom, [&] { peer.PublishAsBackEnd(clanRoom, R"({"type": 1})"); }),
                testing::Not(testing::HasSubstr("type")));
    EXPECT_EQ(peer.HistoryStatus(clanRoom), 403);
    EXPECT_EQ(peer.HistoryStatus(world), 200);
    EXPECT_EQ(peer.HistoryStatus(world, false), 403) << "a player's history was read without their token";

    // A report goes to the game server.
    ana.Click(Rows + " > and another");
    ana.Click("/MessageRow/Options/Row/Report");
    ana.WaitFor("Report or mute");
    ana.Click("Harassment");
    ana.Screenshot("report");
    ana.Click("/ReportPopup/Submit");
    ana.WaitUntil("the report arrives",
                  [&] { return Text::Contains(backend.Admin("chat-reports"), "harassmentOrStalking"); });

    // A muted player is heard by everyone else.
    ana.Click(Rows + " > and another");
    ana.Click("/MessageRow/Options/Row/Report");
    ana.Click("/ReportPopup/Mute/Hour");
    Say(bia, "can you hear me");
    WaitToSee(cai, "can you hear me");
    ana.Play(2);
    EXPECT_EQ(TimesShown(ana, "can you hear me"), 0);

    // A banned player is told for how long, and can neither type nor send until then.
    // Players are listed in the order they were made.
    backend.Admin("chat-ban " + backend.PlayerIds().at(1) + " 24");
    bia.WaitForLog("Profile Loaded", ConnectDeadline);
    if (!bia.Shows("/ChatPopup")) bia.Click("/TopBar/Chat");
    bia.WaitFor("Chat blocked");
    bia.Screenshot("banned");
    EXPECT_FALSE(bia.TryClick("/ChatPopup/Input", 1));
    EXPECT_FALSE(bia.TryClick("/ChatPopup/Send", 1));
    Say(cai, "quiet now");
    WaitToSee(ana, "quiet now");

    // The language room stays the room read and written, across the clan tab and a new login.
    const auto inLanguageRoom = [](DrivenGame& player) {
        return [&player] {
            return player.Read<std::string>("MessagesController.CurrentGlobalTopic")
                .starts_with("chat/torvane/room/general/");
        };
    };
    ana.Click("/ChatPopup/Room");
    ana.WaitUntil("ana is in her language's room", inLanguageRoom(ana));
    ana.Click("/ClanTab/Off");
    ana.WaitFor("Join a clan to talk with its members here.");
    // A new login drops the chat connection, which is made afresh while the clan tab is shown. It can be made again
    // before a look finds it dropped, so the connections are counted.
    constexpr std::string_view Connected = "Connected to the mqtt broker!";
    const int connections = ana.TimesLogged(Connected);
    backend.Admin("grant " + backend.PlayerIds().front() + " soft 1");
    ana.WaitUntil(
        "ana's chat has connected afresh", [&] { return ana.TimesLogged(Connected) > connections; }, ConnectDeadline);
    ana.WaitForValue("ChatController.IsConnected", true, ConnectDeadline);
    ana.Click("/ChatTab/Off");
    ana.WaitUntil("ana is back in her language's room", inLanguageRoom(ana));
    cai.Click("/ChatPopup/Room");
    cai.WaitUntil("cai is in his language's room", inLanguageRoom(cai));
    Say(cai, "ola");
    WaitToSee(ana, "ola");
    ana.Screenshot("language-room");
}
