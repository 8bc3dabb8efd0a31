#pragma once
#include "core/AnimatorHashes.h"
#include "core/AppState.h"
#include "core/TutorialSteps.h"
#include "engine/math/Color.h"

namespace Constants {

namespace TeamColors {
// As the data has them, to seven places: written with `Utils::ToHex` they are #70FFB4 and #FF9D5E.
inline constexpr Color Ally{0.4392157f, 1, 0.7058824f, 1};
inline constexpr Color Enemy{1, 0.6156863f, 0.372549f, 1};
} // namespace TeamColors

/// The numbers of the match protocol's messages.
namespace NetworkMessages {
inline constexpr int16_t DamageMsgId = 1501;
inline constexpr int16_t EliminationMsgId = 1502;
inline constexpr int16_t EliminatedMsgId = 1503;
inline constexpr int16_t CmdClientConnect = 1504;
inline constexpr int16_t CmdClientInputs = 1505;
inline constexpr int16_t CmdClientCancel = 1506;
inline constexpr int16_t CmdServerState = 1507;
inline constexpr int16_t CmdClientChangeLoadOut = 1508;
inline constexpr int16_t CmdClientSpawnNow = 1509;
inline constexpr int16_t MsgPreparePowerUp = 1510;
inline constexpr int16_t CmdClientSendChatMessage = 1511;
inline constexpr int16_t MsgReceiveChatMessage = 1512;
inline constexpr int16_t CmdReceiveCheat = 1513;
} // namespace NetworkMessages

namespace Offers {
inline constexpr int MaxSecondaryOffers = 5;
}

namespace Leagues {
inline constexpr int LastLeagueExtraTrophies = 5000;
}

} // namespace Constants
