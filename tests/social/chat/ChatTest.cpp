/*
 * Checks the data side of the chat without a scene: messages to and from JSON, text filters, the
 * list of rows, mutes and the remembered room. Tests build a message with the helpers, change the
 * fields that matter and compare exact results. Row texts come from a substitute that writes the
 * kind, the index and the arguments, so a result such as "7.0 ana" shows which text was asked for.
 * Message times hang on the fixed Now, but mutes are set by the real clock.
 */
#include "base/JsonMapping.h"
#include "engine/assets/Preferences.h"
#include "server/api/ClanRecords.h"
#include "social/chat/ChatFilters.h"
#include "social/chat/ChatMessages.h"
#include "social/chat/ChatRows.h"

#include <gmock/gmock.h>

using namespace Chat;
using Kind = ChatMessageObject::ChatMessageType;
using testing::ElementsAre;

namespace {

// Also handed to the row rules as the current time, so what counts as the future does not depend
// on when the tests run.
const DateTime Now(2026, 3, 7, 18, 4, 5);

// The name is held by pointer, and null stands for a name that did not come with the message.
std::shared_ptr<ChatMessageObject::UserInfo> Person(std::string name, UniqueId id = UniqueId::Generate()) {
    auto user = std::make_shared<ChatMessageObject::UserInfo>();
    user->name = std::make_shared<std::string>(std::move(name));
    user->publicID = id;
    return user;
}

// The message and its sender both get new ids, so two messages are neither duplicates nor from the
// same person, although the name is ana in both.
ChatMessageObject Message(Kind kind, std::string text = "hi", DateTime at = Now) {
    ChatMessageObject message;
    message.id = UniqueId::Generate();
    message.type = static_cast<int>(kind);
    message.timestamp = at;
    message.message = std::make_shared<std::string>(std::move(text));
    message.requestor = Person("ana");
    return message;
}

// The cap is the number of rows a list may hold, and a null muted means that nobody is muted. Kind
// 11 with index 0 and the argument bia given twice becomes "11.0 bia bia".
RowRules Rules(size_t cap = 40, const PlayerBanList* muted = nullptr) {
    return {cap, Now, muted, false, [](Kind kind, int index, const std::vector<std::string>& arguments) {
                std::string text = std::to_string(static_cast<int>(kind)) + "." + std::to_string(index);
                for (const std::string& argument : arguments) text += " " + argument;
                return text;
            }};
}

std::vector<std::string> Texts(const Rows& rows) {
    std::vector<std::string> texts;
    for (const auto& row : rows) texts.push_back(row->message);
    return texts;
}

} // namespace

// The id written is the argument, not the random one in the message. A normal message keeps its
// message key even when the text is null. The war opt-in leaves out its text and its mentions
// although both are set, and a null requestor gets no key at all.
TEST(ChatMessages, AreWrittenWithWhatTheirKindCarries) {
    const UniqueId id = UniqueId::Parse("0a1b2c3d-0000-0000-0000-000000000001");
    ChatMessageObject normal = Message(Kind::Normal);
    normal.requestor = nullptr;
    ChatMessageObject silent = normal;
    silent.message = nullptr;
    ChatMessageObject war = normal;
    war.type = static_cast<int>(Kind::ClanWarOptIn);
    war.mentions = std::make_shared<std::vector<UniqueId>>(std::vector{id});
    const std::string start = R"({"id":"0a1b2c3d-0000-0000-0000-000000000001","timestamp":"2026-03-07T18:04:05Z",)"
                              R"("gameID":"torvane",)";
    EXPECT_EQ(CreateMessageJson(normal, id, Now).ToString(), start + R"("type":1,"message":"hi"})");
    EXPECT_EQ(CreateMessageJson(silent, id, Now).ToString(), start + R"("type":1,"message":null})");
    EXPECT_EQ(CreateMessageJson(war, id, Now).ToString(), start + R"("type":13})");
}

// The JSON is compared as text, so the order of the keys counts: the requestor begins with
// publicID, the clan with name.
TEST(ChatMessages, WriteTheSendersClanAndBadgeInTheirOrder) {
    const UniqueId id = UniqueId::Parse("0a1b2c3d-0000-0000-0000-000000000001");
    ChatMessageObject message = Message(Kind::ClanWarOptIn);
    message.requestor = Person("ana", id);
    message.requestor->metadata = std::make_shared<ChatMessageObject::UserInfo::Metadata>();
    message.requestor->metadata->league = 2;
    message.requestor->metadata->rank = 5;
    message.clan = std::make_shared<ChatMessageObject::ClanInfo>();
    message.clan->publicID = id;
    message.clan->name = std::make_shared<std::string>("Wolves");
    message.clan->seniority = 4;
    message.clan->metadata = std::make_shared<ChatMessageObject::ClanInfo::Metadata>();
    // 0.25 and 0.5 are exact in binary, so they are written without stray digits. isHorizontal is
    // not set and comes out as false.
    message.clan->metadata->icon = std::make_shared<Clan::Icon>(Clan::Icon{.icon = 3, .colors = {0.25f, 0.5f}});
    const Json json = CreateMessageJson(message, id, Now);
    EXPECT_EQ(json.At("requestor").ToString(),
              R"({"publicID":"0a1b2c3d-0000-0000-0000-000000000001","name":"ana","metadata":{"league":2,"rank":5}})");
    EXPECT_EQ(json.At("clan").ToString(),
              R"({"name":"Wolves","seniority":4,"publicID":"0a1b2c3d-0000-0000-0000-000000000001",)"
              R"("metadata":{"icon":{"colors":[0.25,0.5],"isHorizontal":false,"icon":3}}})");
}

TEST(ChatMessages, AreReadByTheirExactKeys) {
    const auto message =
        ParseMessageJson(R"({"gameID": "torvane", "Type": 5, "timestamp": "2019-03-07T18:04:05.123456789Z",)"
                         R"( "player": {"membershipLevel": "VICECOMMANDER"}, "unknown": 1})");
    // Keys match by exact case, so "Type" leaves the kind at 0 and "gameID" leaves gameId null,
    // and the unknown key is passed over. The membership level, being a value, is matched whatever
    // its case.
    ASSERT_TRUE(message);
    EXPECT_EQ(message->gameId, nullptr);
    EXPECT_EQ(message->type, 0);
    // Nine decimals are cut to seven, not rounded: .123456789 becomes .1234567, where rounding
    // would give .1234568.
    EXPECT_EQ(message->timestamp, DateTime::TryParseIso("2019-03-07T18:04:05.1234567Z"));
    EXPECT_EQ(message->player->Seniority(), Seniority::viceCommander);
    // Text that is no JSON, an array, a bad id and a bad time all give null and not an exception.
    for (const char* broken : {"not json", "[1]", R"({"id": "nope"})", R"({"timestamp": "yesterday"})"})
        EXPECT_EQ(ParseMessageJson(broken), nullptr) << broken;
}

TEST(ChatMessages, HistoryTakesTheRecordsTime) {
    // A payload is JSON inside a JSON string and is parsed on its own. One that cannot be read is
    // skipped without losing the others, but an answer that is no array throws. The record's time,
    // 2020, replaces the payload's, 2021.
    const auto messages = ReadHistory(
        R"([{"timestamp": "2020-01-01T00:00:00Z", "topic": "t", "payload": "{\"type\": 1, \"timestamp\": \"2021-01-01T00:00:00Z\"}"},)"
        R"( {"timestamp": "2020-01-01T00:00:00Z", "topic": "t", "payload": "garbage"}])");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].Message().timestamp, DateTime(2020, 1, 1));
    EXPECT_EQ(messages[0].Topic(), "t");
    EXPECT_THROW(ReadHistory(R"({"a": 1})"), Error);
    EXPECT_EQ(HistoryAddress("https://h:1", "chat/torvane/room/general", UniqueId::Empty),
              "https://h:1/history/chat/torvane/room/general?userid=torvane:00000000-0000-0000-0000-000000000000"
              "&limit=40");
}

// Text is split at single spaces and each piece is written with a space after it, so results end
// in one and the empty text becomes one space. "a  b" has an empty piece in its middle.
// Punctuation does not count in the comparison: it goes with a masked word and stays with others.
// A forbidden word within a longer one is left alone.
TEST(ChatBlackList, MasksForbiddenWordsWhole) {
    ChatBlackList filter;
    const std::pair<const char*, const char*> cases[] = {
        {"hello world", "hello world "},
        {"you shit!", "you *** "},
        {"SHIT", "*** "},
        {"a  b", "a  b "},
        {"!!!", "!!! "},
        {"shitstorm", "shitstorm "},
        {"seu OTÁRIO", "seu *** "},
        {"", " "},
        {"Sh.1.t", "*** "},
    };
    for (const auto& [text, filtered] : cases) EXPECT_EQ(filter.Filter(text), filtered) << text;
}

TEST(ChatLinks, AddressesAndDottedWordsAreMasked) {
    const std::pair<const char*, const char*> cases[] = {
        {"see http://x.example/a?b=1 now", "see *** now"},
        {"abc.def", "***"},
        {"no dots, here.", "no dots, here."},
        {"end with www.a.b.", "end with ***."},
        {"https://nohost", "https://nohost"},
    };
    for (const auto& [text, masked] : cases) EXPECT_EQ(MaskLinks(text), masked) << text;
    // Another player's text of any length takes one pass.
    EXPECT_EQ(MaskLinks(std::string(200'000, 'a') + std::string(200'000, '.')).size(), 400'000u);
}

TEST(ChatRows, NoticesThatLackTheirPlayersAreDropped) {
    ChatMessageObject applied = Message(Kind::MembershipCreated);
    // The requestor alone is not enough for an application; the notice needs the player as well.
    EXPECT_EQ(CreateMessageInfo(applied, Rules().texts), nullptr);
    applied.player = applied.requestor;
    EXPECT_EQ(CreateMessageInfo(applied, Rules().texts)->message, "7.0 ana");

    ChatMessageObject demoted = Message(Kind::MemberDemoted);
    demoted.player = Person("bia");
    EXPECT_EQ(CreateMessageInfo(demoted, Rules().texts), nullptr);
    // A demotion also needs the player's level. Both arguments of its text come from the player,
    // none from the requestor ana.
    demoted.player->membershipLevel = std::make_shared<std::string>("viceCommander");
    EXPECT_EQ(CreateMessageInfo(demoted, Rules().texts)->message, "11.0 bia bia");

    ChatMessageObject nameless = Message(Kind::Normal);
    // A normal message is kept without its text and its sender's name; both become empty strings.
    nameless.message = nullptr;
    nameless.requestor->name = nullptr;
    const auto row = CreateMessageInfo(nameless, Rules().texts);
    EXPECT_EQ(row->message, "");
    EXPECT_EQ(row->playerName, "");
    EXPECT_EQ(CreateMessageInfo(Message(Kind::ClanUpdated), Rules().texts), nullptr);
    EXPECT_EQ(CreateMessageInfo(Message(Kind::ClanOwnershipTransferred), Rules().texts), nullptr);
}

TEST(ChatRows, AFullListAlwaysLosesItsOldest) {
    // The messages lie 5 to 9 seconds before Now. With room for three, 5, 4 and 3 fill the list,
    // and 2 and 1, older than those, do not stay.
    Rows rows;
    // History comes newest first, and goes in front.
    for (int second = 5; second > 0; --second)
        AddToList(rows, Message(Kind::Normal, std::to_string(second), Now.AddSeconds(-10 + second)), false, Rules(3));
    EXPECT_THAT(Texts(rows), ElementsAre("3", "4", "5"));
    // A new message goes to the end with true, and 3, now the oldest, makes room for it.
    AddToList(rows, Message(Kind::Normal, "6"), true, Rules(3));
    EXPECT_THAT(Texts(rows), ElementsAre("4", "5", "6"));
}

TEST(ChatRows, RefuseDuplicatesFutureAndMutedSenders) {
    Rows rows;
    const ChatMessageObject first = Message(Kind::Normal);
    EXPECT_TRUE(AddToList(rows, first, true, Rules()));
    // The same id is already in the list.
    EXPECT_FALSE(AddToList(rows, first, true, Rules()));
    EXPECT_FALSE(AddToList(rows, Message(Kind::Normal, "later", Now.AddSeconds(10)), true, Rules()));
    PlayerBanList muted;
    const ChatMessageObject rude = Message(Kind::Normal);
    // Mutes are measured by the real clock, so the end is an hour from the real time and not from
    // Now.
    muted.Ban(rude.requestor->publicID, Clock::UtcNow().AddHours(1));
    EXPECT_FALSE(AddToList(rows, rude, true, Rules(40, &muted)));
    EXPECT_EQ(rows.size(), 1u);
}

TEST(ChatRows, AnAnsweredApplicationGoes) {
    Rows rows;
    ChatMessageObject applied = Message(Kind::MembershipCreated);
    applied.player = applied.requestor;
    AddToList(rows, applied, true, Rules());
    ChatMessageObject approved = Message(Kind::MembershipApproved, "", Now.AddSeconds(-1));
    approved.player = applied.player;
    approved.requestor = Person("officer");
    // The function looks for the application that an answer settles: it must be of the same player
    // and older than the answer. One second before it, the result is the empty id; one second
    // after it, the application's. Who approved does not matter.
    EXPECT_EQ(FindTriggerMessage(approved, rows), UniqueId::Empty) << "not after the application";
    approved.timestamp = Now.AddSeconds(1);
    EXPECT_EQ(FindTriggerMessage(approved, rows), applied.id);
}

TEST(PlayerBanList, KeepsMutesThatHaveNotEnded) {
    const UniqueId rude = UniqueId::Generate(), forgiven = UniqueId::Generate();
    PlayerBanList list;
    list.Ban(rude, Clock::UtcNow().AddHours(1));
    // This mute ended an hour ago, so it is gone once the list has been saved and loaded.
    list.Ban(forgiven, Clock::UtcNow().AddHours(-1));
    list.Save();
    PlayerBanList loaded;
    loaded.Load();
    EXPECT_TRUE(loaded.IsBanned(rude));
    EXPECT_THAT(loaded.BannedIds(), ElementsAre(rude));
    // A stored list that cannot be parsed loads as an empty one and does not throw.
    Engine::Preferences::SetText(PlayerBanList::BannedSaveKey, "{broken");
    PlayerBanList damaged;
    damaged.Load();
    EXPECT_TRUE(damaged.BannedIds().empty());
}

// The remembered room changes when a room other than the clan's is left, not when one is entered.
// Leaving LOCAL for CLAN stores LOCAL; going on to GLOBAL changes nothing yet, and only leaving
// GLOBAL stores it. GetPrevious is simply the state before the last Set.
TEST(ChatState, RemembersTheLastRoomOfTheChatTab) {
    ChatState state;
    EXPECT_EQ(state.GetPreviousGlobal(), ChatState::GLOBAL);
    state.Set(ChatState::LOCAL);
    state.Set(ChatState::CLAN);
    EXPECT_EQ(state.GetPreviousGlobal(), ChatState::LOCAL);
    state.Set(ChatState::GLOBAL);
    EXPECT_EQ(state.GetPreviousGlobal(), ChatState::LOCAL);
    state.Set(ChatState::CLAN);
    EXPECT_EQ(state.GetPreviousGlobal(), ChatState::GLOBAL);
    EXPECT_EQ(state.GetPrevious(), ChatState::GLOBAL);
}
