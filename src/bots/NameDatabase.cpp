/*
 * Draws a random name: about one call in five gives "NPC" and a number, the rest a listed name, or
 * "Bot" without a list.
 */
#include "bots/NameDatabase.h"

#include "base/Fields.h"
#include "core/utils/Chance.h"

DESCRIBE(NameDatabase, FIELDS(_names))

namespace {

constexpr float NumberedShare = 0.2f;
constexpr int NumberCount = 10000;

} // namespace

std::string NameDatabase::GetName() const {
    if (Engine::Random::Value() < NumberedShare) return "NPC" + std::to_string(Engine::Random::Range(0, NumberCount));
    return GetNameNoNPC();
}

std::string NameDatabase::GetNameNoNPC() const {
    return _names.empty() ? "Bot" : Utils::Sample(_names);
}
