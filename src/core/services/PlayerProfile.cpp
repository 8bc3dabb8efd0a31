#include "core/services/PlayerProfile.h"

#include "engine/assets/Preferences.h"
#include "engine/scene/FrameLoop.h"

namespace Vexlo {

PlayerProfile::PlayerInfo PlayerProfile::playerId("Vexlo.Core.PlayerProfile.PlayerId");

ENGINE_ON_RESET([] { PlayerProfile::PlayerIdChanged().Clear(); })

std::string PlayerProfile::PlayerInfo::Info() const {
    return Engine::Preferences::GetText(Key);
}

void PlayerProfile::PlayerInfo::SetInfo(const std::string& value) {
    if (value.empty() || value == Info()) return;
    Engine::Preferences::SetText(Key, value);
    Engine::Preferences::Save();
    Changed.Raise();
}

} // namespace Vexlo
