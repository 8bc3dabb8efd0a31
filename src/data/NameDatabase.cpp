#include "data/NameDatabase.h"

#include "base/Fields.h"
#include "core/utils/Chance.h"

#include <algorithm>

DESCRIBE(NameDatabase, FIELDS(_names))

namespace {

constexpr float NumberedShare = 0.2f;
constexpr int NumberCount = 10000;

} // namespace

std::string NameDatabase::GetName() const {
    if (Engine::Random::Value() < NumberedShare) return "NPC" + std::to_string(Engine::Random::Range(0, NumberCount));
    return GetNameNoNPC();
}

std::string NameDatabase::GetNameNoNPC(const std::vector<std::string>& taken) const {
    if (_names.empty()) return "Bot";
    // Two bots of one match with the same name could not be told apart in the feed or on the cards.
    std::vector<std::string> free;
    std::ranges::copy_if(_names, std::back_inserter(free),
                         [&](const std::string& name) { return std::ranges::find(taken, name) == taken.end(); });
    return Utils::Sample(free.empty() ? _names : free);
}
