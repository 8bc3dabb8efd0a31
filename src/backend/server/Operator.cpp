/*
 * Serves the operator's commands as routes of the back end, and sends them from another process.
 * Each command registers a usage line, which gives its route and the number of arguments it takes;
 * the common handler checks the secret and that number before it runs the command and wraps the
 * text in JSON. Publish writes the address and the secret to a file in the data folder, where Send
 * finds them. Commands that change a profile do so within the request and kick the player after
 * the commit. The clock's shift and the mode are saved as settings, so they outlast a restart.
 */
#include "backend/server/Operator.h"

#include "backend/server/BlockingClient.h"
#include "base/Files.h"
#include "base/Format.h"
#include "base/Text.h"
#include "data/ContentKey.h"
#include "data/GameCatalog.h"
#include "data/GameInfo.h"
#include "data/items/ChestData.h"
#include "data/items/WeaponDataItem.h"
#include "data/rewards/Reward.h"
#include "data/user/Loadout.h"
#include "platform/backend/BackendFolder.h"
#include "platform/crypto/Digest.h"
#include "server/api/Routes.h"

#include <set>

namespace Backend {
namespace {

// Relative to the data folder. Publish writes it and Send reads it, so both must be given the same
// folder.
constexpr const char* AccessFile = "private/operator.json";
// These names are the keys of saved settings: under a new name, a shift or mode saved earlier
// would no longer be found.
constexpr const char* ClockSetting = "clockShiftSeconds";
constexpr const char* ModeSetting = "mode";

// Made on first use and kept for the life of the process: 32 random bytes, written as 64 hex
// digits. After a restart, Publish must write the file again before Send can get through.
const std::string& Secret() {
    static const std::string secret = Text::ToHex(Crypto::RandomBytes(32));
    return secret;
}

// A static inside the function exists by the time of the first AddCommand, whichever service makes
// it. The set keeps the help sorted and lists a usage once, however often it is added.
std::set<std::string>& Usages() {
    static std::set<std::string> usages;
    return usages;
}

// Accepts 1 to 100,000,000 and refuses 0, negative numbers and text that does not parse. It also
// bounds the seconds of `clock` and the milliseconds of `hold-at-commit`.
int Amount(const std::string& text) {
    constexpr int Limit = 100'000'000;
    const std::optional<int> amount = TryParseInt(text);
    Demand(amount && *amount > 0 && *amount <= Limit, "The amount must be a positive number");
    return *amount;
}

// The fixed words for currencies, experience, score and battle counts come first, then the key of
// an item in the inventory, then trophies, and last a chest's key. The amount must already have
// passed Amount.
void Give(User::PrivateProfile& profile, const std::string& what, int amount) {
    const UniqueId id = ContentKey::IdOf(what);
    if (what == "soft")
        profile.ApplyReward(CurrencyReward(amount, 0));
    else if (what == "hard")
        profile.ApplyReward(CurrencyReward(0, amount));
    else if (what == "xp")
        profile.ApplyReward(XpReward(amount));
    else if (what == "score")
        profile.ApplyReward(ScoreReward(amount));
    else if (what == "matches")
        profile.BattleStats().SetMatches(profile.BattleStats().Matches() + amount);
    else if (what == "wins")
        profile.BattleStats().wins += amount;
    else if (profile.Inventory().GetItem(id))
        profile.ApplyReward(InventoryReward(id, amount));
    else if (what == "trophies") {
        profile.ApplyReward(EloReward(amount));
        // Checked as many times as there are leagues, so that a grant that crosses several has a
        // check for each.
        for (size_t step = 0; step < GameCatalog::Get().Leagues().size(); ++step) profile.CheckLeagueUp();
    } else {
        // Whatever matched nothing above must be a chest; otherwise it is refused here, before
        // anything has changed.
        Demand(GameCatalog::Get().Chests().Contains(id),
               "Give soft, hard, xp, score, trophies, matches, wins, or an item's or chest's key");
        User::ChestInventory& chests = profile.GetChestInventory();
        // Stops when the slots are full: asked for 5 chests with 2 slots empty, it adds 2 and
        // still succeeds.
        for (; amount > 0 && chests.HasEmptyChestSlot(); --amount)
            chests.AddChestToSlot(chests.CreateChestItem(id), chests.GetNextEmptyChestSlot());
    }
}

/// A client that is online would keep its old copy of the profile.
void Refresh(Server& server, Request& request, const Player& player) {
    // Kicking before the commit could let the client return and load the profile as it was. The id
    // is captured instead of the player, whom the callback then need not find still in memory.
    request.AfterCommit([&server, id = player.Id()] { server.Kick(id); });
}

/// Puts the item in the player's loadout of that number, from 1. The next loadout a player lacks starts as a copy of
/// her first.
std::string Equip(Server& server, Request& request, const std::string& name, int number, const std::string& key,
                  const std::string& slotName) {
    const auto slot = TryParseEnum<User::LoadoutSlots>(slotName);
    Demand(slot.has_value(), "The slots are Character, PrimaryWeapon, SecondaryWeapon, PowerUp1 and PowerUp2");
    Demand(number >= 1 && number <= GameCatalog::Rules().global.maxLoadouts, "There is no loadout of that number");
    for (Player* player : Operator::PlayersNamed(request, name)) {
        User::PrivateProfile& profile = player->Profile();
        const auto item = profile.Inventory().GetItem(ContentKey::IdOf(key));
        Demand(item != nullptr, "There is no such item");
        User::Loadouts& loadouts = profile.GetLoadouts();
        // One past the end is allowed, as it makes a new loadout: with 2 loadouts, 3 is accepted
        // and 4 refused.
        Demand(number <= std::ssize(loadouts) + 1, "Fill the loadouts before it first");
        // The item is tried on a copy and read back, as that shows whether the slot took it. A
        // refusal leaves the player's loadouts as they were.
        User::Loadout trial = number <= std::ssize(loadouts) ? *loadouts.at(number - 1) : *loadouts.at(0);
        trial.SetItemOnSlot(item, *slot);
        Demand(trial.GetItemOnSlot(*slot) == item, "That item does not go in that slot");
        // Copied from the first loadout, as the trial was, so the trial's result holds for it too.
        // It is a new object, so later changes to one do not show in the other.
        if (number > std::ssize(loadouts)) loadouts.push_back(std::make_shared<User::Loadout>(*loadouts.at(0)));
        User::Loadout& loadout = *loadouts.at(number - 1);
        if (!item->Owned()) Give(profile, key, 1);
        // Must be read before the slot is overwritten on the next line.
        const std::shared_ptr<BaseItem> replaced = loadout.GetItemOnSlot(*slot);
        loadout.SetItemOnSlot(item, *slot);
        // Searched after the slot has changed, or this loadout would still count as holding the
        // old item. An item that another loadout uses keeps its equipped mark, and so does one put
        // back into its own slot.
        const bool kept = replaced && std::ranges::any_of(loadouts, [&](const auto& each) {
                              return each->ContainsItem(replaced->GetUniqueId());
                          });
        if (replaced && !kept) replaced->SetEquipped(false);
        item->SetEquipped(true);
        Refresh(server, request, *player);
    }
    return "Done";
}

} // namespace

BACKEND_SERVICE(Operator);

Operator::Operator(Server& server) : _server(server) {
    // Moves the clock by the shift saved in earlier runs; otherwise time would jump back at each
    // restart, and dates already stored would lie further ahead than they should.
    if (const Json shift = server.Data().Setting(ClockSetting); !shift.IsNull())
        Clock::Advance(TimeSpan::FromSeconds(shift.AsDouble()));

    AddCommand(server, "clock SECONDS", std::bind_front(&Operator::MoveClock, this));
    AddCommand(server, "grant PLAYER WHAT AMOUNT", std::bind_front(&Operator::Grant, this));
    AddCommand(server, "mode open|maintenance|update-needed", std::bind_front(&Operator::SetMode, this));
    AddCommand(server, "skip-tutorial PLAYER", [&server](Request& request, const Arguments& arguments) {
        for (Player* player : PlayersNamed(request, arguments[0])) {
            player->Profile().Tutorial().SkipAllTutorial();
            Refresh(server, request, *player);
        }
        return "Done";
    });
    AddCommand(server, "equip PLAYER ITEM SLOT", [&server](Request& request, const Arguments& arguments) {
        // Always the first loadout; `equip-in` takes the number as an argument.
        return Equip(server, request, arguments[0], 1, arguments[1], arguments[2]);
    });
    AddCommand(server, "equip-in PLAYER LOADOUT ITEM SLOT", [&server](Request& request, const Arguments& arguments) {
        const std::optional<int> number = TryParseInt(arguments[1]);
        Demand(number.has_value(), "The loadout is a number from 1");
        return Equip(server, request, arguments[0], *number, arguments[2], arguments[3]);
    });
    AddCommand(server, "players", [](Request& request, const Arguments&) {
        std::vector<std::string> lines;
        for (const Player* player : PlayersNamed(request, "all"))
            lines.push_back(player->Id().ToString() + " " + player->Profile().Nickname());
        return Text::Join(lines, "\n");
    });
    AddCommand(server, "wallet PLAYER", [](Request& request, const Arguments& arguments) {
        std::vector<std::string> lines;
        for (const Player* player : PlayersNamed(request, arguments[0])) {
            const User::PrivateProfile& profile = player->Profile();
            std::string line =
                Format("soft {0} hard {1} pending {2} vip-until {3} level {4} xp {5}", profile.SoftCurrency(),
                       profile.HardCurrency(), profile.GetChestInventory().GetPendingChests().Count(),
                       profile.VipEndingDate().ToIso(), profile.Level(), profile.Xp());
            // Only weapons with a chosen skin add to the line, so its length varies from player to
            // player.
            for (const auto& weapon : profile.Inventory().GetAllWeapons())
                if (!weapon->SelectedSkinId().IsEmpty()) line += " skin " + weapon->SelectedSkinId().ToString();
            lines.push_back(line);
        }
        return Text::Join(lines, "\n");
    });
    AddCommand(server, "help", [](Request&, const Arguments&) { return Help(); });
    // Without this setting the route is not served at all.
    if (server.GetSettings().testHooks)
        AddCommand(server, "hold-at-commit ROUTE MILLISECONDS", [&server](Request&, const Arguments& arguments) {
            server.HoldAtCommit(arguments[0], std::chrono::milliseconds(Amount(arguments[1])));
            return "Done";
        });
}

// The first word is the route, and each further word stands for one argument, optional if it
// starts with a bracket. "equip PLAYER ITEM SLOT" takes exactly 3, while "x A [B]" would take 1 or
// 2. Words must be parted by single spaces, and the choices of one argument written without any,
// as in "open|maintenance".
void Operator::AddCommand(Server& server, const std::string& usage, Command command) {
    Usages().insert(usage);
    const std::vector<std::string> words = Text::Split(usage, ' ');
    const size_t most = words.size() - 1;
    const size_t least = most - std::ranges::count_if(words, [](const std::string& word) { return word[0] == '['; });
    server.Serve(words[0], Server::Access::Operator,
                 [usage, least, most, command = std::move(command)](Request& request) {
                     // Checked before the arguments, so a caller without the secret does not even
                     // get the usage. Comparing digests keeps the time it takes from showing how
                     // much of the text matched.
                     Demand(Crypto::Sha256(request.Argument<std::string>("secret")) == Crypto::Sha256(Secret()),
                            "Wrong secret", Refusal::Forbidden);
                     const auto arguments = request.Argument<Arguments>("arguments");
                     // Commands index their arguments without checking, and rely on this.
                     if (arguments.size() < least || arguments.size() > most) throw Refusal("Usage: " + usage);
                     return Json::Object({{"text", command(request, arguments)}});
                 });
}

std::string Operator::Help() {
    return Text::Join(std::vector(Usages().begin(), Usages().end()), "\n");
}

// The word "all" matches every row, and anything else must equal an id or a name. No match is
// refused, except that "all" may give an empty list. A player whose name is "all" can be singled
// out only by id.
std::vector<Player*> Operator::PlayersNamed(Request& request, const std::string& name) {
    std::vector<Player*> players;
    for (const auto& row :
         request.Data().Run("SELECT id FROM players WHERE ?1 IN ('all', id, name) ORDER BY rowid", name))
        players.push_back(&request.GetPlayer(FromJson<UniqueId>(row[0])));
    Demand(!players.empty() || name == "all", "There is no such player", Refusal::NotFound);
    // Names need not be unique, so a command never picks one of several namesakes or acts on them
    // all.
    if (players.size() > 1 && name != "all")
        throw Refusal(fmt::format("{} players are named {:?}; give one's id (see players)", players.size(), name));
    return players;
}

// The port must be that of the operator's door. The file is replaced in one step, so Send cannot
// read it half written, and only its owner may open it, as it holds the secret.
void Operator::Publish(const Server& server, int port) {
    const Json access = Json::Object({{"address", "127.0.0.1:" + std::to_string(port)}, {"secret", Secret()}});
    Files::WriteAtomically(server.GetSettings().dataFolder / AccessFile, access.ToString(), Files::Access::OwnerOnly);
}

// The first word is the route and the rest are its arguments, so `words` must not be empty. Each
// call opens a connection of its own, and a refused command reaches the caller as a Refusal.
std::string Operator::Send(const std::filesystem::path& dataFolder, const Arguments& words) {
    const Json access = Json::Parse(Files::Read(dataFolder / AccessFile));
    BlockingClient client(access.At("address").AsText(),
                          dataFolder / "public" / Platform::BackendFolder::AuthorityFile);
    const Json body =
        Json::Object({{"secret", access["secret"]}, {"arguments", ToJson(Arguments(words.begin() + 1, words.end()))}});
    return client.Call(words.at(0), body).At("text").AsText();
}

// Moves time forward only, as Amount refuses 0 and less. With 3600 saved, `clock 60` saves 3660
// for the next start but advances the running clock by 60, since it already includes the rest.
std::string Operator::MoveClock(Request& request, const Arguments& arguments) {
    const int seconds = Amount(arguments[0]);
    const Json before = request.Data().Setting(ClockSetting);
    request.Data().SetSetting(ClockSetting, (before.IsNull() ? 0 : before.AsInt64()) + seconds);
    request.AfterCommit([seconds] { Clock::Advance(TimeSpan::FromSeconds(seconds)); });
    // The clock has not moved yet, so the answer adds the seconds itself.
    return "It is now " + Clock::UtcNow().AddSeconds(seconds).ToIso();
}

std::string Operator::Grant(Request& request, const Arguments& arguments) {
    for (Player* player : PlayersNamed(request, arguments[0])) {
        Give(player->Profile(), arguments[1], Amount(arguments[2]));
        Refresh(_server, request, *player);
    }
    return "Done";
}

std::string Operator::SetMode(Request& request, const Arguments& arguments) {
    const std::string& mode = arguments[0];
    Demand(mode == "open" || mode == "maintenance" || mode == "update-needed",
           "The modes are open, maintenance and update-needed");
    request.Data().SetSetting(ModeSetting, mode);
    // Opening the game kicks nobody; the other modes send off whoever is online once the setting
    // is committed.
    if (mode != "open")
        for (const UniqueId player : _server.OnlinePlayers())
            request.AfterCommit([this, player] { _server.Kick(player); });
    return "Done";
}

// Reads the setting at each call, so a new mode applies without a restart. With none saved,
// neither comparison matches and the game counts as open. Each mode refuses with its own code,
// which lets a client tell them apart.
void Operator::DemandOpen() const {
    const Json mode = _server.Data().Setting(ModeSetting);
    Demand(mode != "maintenance", "The game is under maintenance", MetagameCodes::UndeMaintenance);
    Demand(mode != "update-needed", "The game must be updated", MetagameCodes::UpdateNeeded);
}

} // namespace Backend
