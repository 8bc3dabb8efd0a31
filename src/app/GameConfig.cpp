/*
 * Reads two records from one section of the remote configuration and chooses the link for getting
 * an update.
 */
#include "app/GameConfig.h"

#include "base/Fields.h"
#include "base/Text.h"
#include "core/services/RemoteConfig.h"

namespace {
constexpr const char* Section = "Tutorial";
}

DESCRIBE(GameConfig, FIELDS(CurrentVersion, InitialBattleMode, InitialOfflineBattleCount, UsePistolInTutorial, Url))
DESCRIBE(TutorialConfig, FIELDS(UsePistolInTutorial))

std::shared_ptr<const GameConfig> GameConfig::Get() {
    return Vexlo::Modules::RemoteConfig::Get<GameConfig>(Section);
}

std::shared_ptr<const TutorialConfig> TutorialConfig::Get() {
    return Vexlo::Modules::RemoteConfig::Get<TutorialConfig>(Section);
}

std::optional<std::string> GameConfig::GetOSUrl(std::string_view operatingSystem) const {
    // The first match in the map's order wins. With the keys "Android" and "*", the description
    // "Android OS 13" takes the first link, and "Windows 11" falls through to that of "*".
    for (const auto& [system, link] : Url)
        if (Text::Contains(operatingSystem, system)) return link;
    if (const std::string* link = Url.Find("*")) return *link;
    return std::nullopt;
}
