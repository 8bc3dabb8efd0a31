// Quests: the slots and their progress, claims, skips and the quest chest.

#include "backend/matches/MatchResults.h"
#include "backend/progression/ChestRoll.h"
#include "backend/progression/QuestBook.h"
#include "backend/server/Operator.h"
#include "base/Format.h"
#include "data/GameCatalog.h"
#include "data/GameInfo.h"
#include "data/QuestData.h"
#include "data/items/ChestDataItem.h"
#include "server/api/Routes.h"

namespace Backend {
namespace {

using HandlerResponses::ClaimQuestResponse;

constexpr int MaxGrantedPoints = 100'000;

// Connects each player's QuestBook to the client's routes, to finished matches, to a timer and to
// operator commands. Each of these refreshes the book before using it, so slots whose wait has
// ended are filled first.
class Quests final : public Service {
public:
    explicit Quests(Server& server) : _server(server) {
        using Access = Server::Access;
        server.Serve(MetagameRoutes::GetQuestsRoute, Access::LoggedIn, this, &Quests::List);
        server.Serve(MetagameRoutes::ClaimQuestRoute, Access::LoggedIn, this, &Quests::Claim);
        server.Serve(MetagameRoutes::SkipQuestRoute, Access::LoggedIn, this, &Quests::Skip);
        server.Serve(MetagameRoutes::OpenQuestChestRoute, Access::LoggedIn, this, &Quests::OpenChest);
        server.MatchPlayed.Add(this, [](Request&, Player& player, const PlayedMatch& match) {
            QuestBook& book = player.Notes<QuestBook>();
            // Refreshing first lets a quest whose wait ended during the match count that match
            // too.
            book.Refresh(player.Profile(), Clock::UtcNow());
            // A tie does not count as a win, even when the line is marked as a winner's.
            book.Count(match.line, match.line.winner && !match.tie);
        });
        server.EverySecond.Add(this, &Quests::PushEndedWaits);
        Operator::AddCommand(
            server, "quest-points PLAYER AMOUNT", [&server](Request& request, const Operator::Arguments& words) {
                const std::optional<int> amount = TryParseInt(words.at(1));
                Demand(amount && *amount > 0 && *amount <= MaxGrantedPoints, "The amount must be a positive number");
                for (Player* player : Operator::PlayersNamed(request, words.at(0))) {
                    // The sum is not capped at the chest's threshold. A surplus stays in the book,
                    // and OpenChest takes off one chest's worth at a time.
                    BookOf(*player).unlockPoints += *amount;
                    request.AfterCommit([&server, id = player->Id()] { server.Kick(id); });
                }
                return std::string("Done");
            });
        Operator::AddCommand(server, "quests-done PLAYER",
                             [&server](Request& request, const Operator::Arguments& words) {
                                 for (Player* player : Operator::PlayersNamed(request, words.at(0))) {
                                     // BookOf refreshes before this, so a slot whose wait is over
                                     // gets its quest and is completed as well.
                                     BookOf(*player).CompleteAll();
                                     request.AfterCommit([&server, id = player->Id()] { server.Kick(id); });
                                 }
                                 return std::string("Done");
                             });
    }

private:
    // Returns the player's own book, not a copy, so what handlers change in it stays with the
    // player.
    static QuestBook& BookOf(Player& player) {
        QuestBook& book = player.Notes<QuestBook>();
        book.Refresh(player.Profile(), Clock::UtcNow());
        return book;
    }

    // Even this listing may change the book, since the refresh can deal quests.
    Json List(Request& request) { return ToJson(BookOf(request.Caller()).ToResponse()); }

    Json Claim(Request& request) {
        Player& player = request.CallerInSync();
        User::PrivateProfile& profile = player.Profile();
        QuestBook& book = BookOf(player);
        // SlotOf refuses waiting slots, so the catalogue is sure to hold the quest that the next
        // line looks up.
        const size_t slot = book.SlotOf(request.Argument<UniqueId>("questId"));
        const QuestInfo& quest = GameCatalog::Get().Quests().At(book.quests[slot].id)->Info();
        Demand(book.quests[slot].questPoints >= quest.objective, "That quest is not complete", Refusal::Forbidden);
        // A full chest blocks claims, so claims alone exceed the threshold by less than one
        // quest's points. At 95 of 100, a quest worth 10 brings 105, and the next claim must wait
        // until the chest is opened.
        Demand(!book.IsChestFull(profile), "The quest chest must be opened first", Refusal::Forbidden);

        // The quest's reward is copied because the cards rolled for this player are added to it,
        // and the catalogue's own must stay unchanged.
        auto reward = std::make_shared<Reward>(quest.reward);
        reward->AddCardReward(RollCards(quest.dynamicReward, profile));
        profile.ApplyRewards(reward->Rewards());
        // The chest's points live in the book rather than the profile, so they are added
        // separately.
        if (reward->questChestPoints) book.unlockPoints += reward->questChestPoints->amount;
        // Retiring comes before the answer is built, so the client receives the slot already
        // waiting.
        book.Retire(slot, Clock::UtcNow());
        return ToJson(ClaimQuestResponse{book.quests, reward});
    }

    Json Skip(Request& request) {
        Player& player = request.CallerInSync();
        QuestBook& book = BookOf(player);
        const size_t slot = book.SlotOf(request.Argument<UniqueId>("questId"));
        const GameInfo::Quests& rules = GameCatalog::Rules().quests;
        const DateTime now = Clock::UtcNow();
        // A skip is free once the cooldown has passed, to the second: with 3600 seconds, a skip at
        // 12:00 makes the next one free from 13:00. The book starts with the earliest possible
        // date, so the first skip is free.
        const bool free = book.lastSkipped.AddSeconds(rules.skipCooldown) <= now;
        const int price = free ? 0 : rules.skipHardCurrencyCost;
        const int offered = request.Argument<int>("hardCurrency");
        // The offer must match exactly. A client that still believes the skip is free is refused
        // rather than charged.
        Demand(offered == price, "That is not the skip's price");
        Purchasing::IWallet& wallet = player.Profile().Wallet();
        Demand(wallet.HasEnoughHardCurrency(price), "The player cannot pay that", Refusal::Forbidden);
        wallet.DebitHardCurrency(price);
        // A paid skip restarts the cooldown just as a free one does.
        book.lastSkipped = now;
        book.Retire(slot, now);
        return ToJson(book.ToResponse());
    }

    Json OpenChest(Request& request) {
        Player& player = request.CallerInSync();
        User::PrivateProfile& profile = player.Profile();
        QuestBook& book = BookOf(player);
        Demand(book.IsChestFull(profile), "The quest chest is not full", Refusal::Forbidden);
        // The chest is taken before the count of opened chests goes up, since that count decides
        // which chest it is.
        const auto chest = book.QuestChest(profile);
        const Reward reward = RollChest(*chest, profile, _server.Rules());
        profile.ApplyRewards(reward.Rewards());
        // Only the threshold is taken off, so a surplus carries over: 105 points with a threshold
        // of 100 leave 5 for the next chest.
        book.unlockPoints -= chest->UnlockPoints();
        ++book.chestsOpened;
        // Built after both changes, so it names the next chest in the cycle and the points already
        // gathered for it.
        const HandlerResponses::QuestsResponse next = book.ToResponse();
        return ToJson(HandlerResponses::OpenQuestChestResponse{std::make_shared<Reward>(reward), next.chestId,
                                                               next.unlockPoints});
    }

    /// A waiting slot gets its quest while the player is online, and the client hears of it.
    void PushEndedWaits() {
        for (const UniqueId id : _server.OnlinePlayers())
            _server.Transact([id](Request& request) {
                Player& player = request.GetPlayer(id);
                QuestBook& book = player.Notes<QuestBook>();
                // Refresh reports whether it changed anything, so a second in which no wait ends
                // sends nothing.
                if (book.Refresh(player.Profile(), Clock::UtcNow()))
                    request.Push(id, MetagameRoutes::UpdateQuestsPushRoute,
                                 Json::Object({{"quests", ToJson(book.quests)}}));
            });
    }

    Server& _server;
};

BACKEND_SERVICE(Quests);

} // namespace
} // namespace Backend
