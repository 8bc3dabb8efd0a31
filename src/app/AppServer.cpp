#include "app/App.h"

#include "base/Log.h"
#include "match/network/MultiplayerManager.h"
#include "server/api/DedicatedServerHandlerClient.h"

// The start of a match server, which logs nobody in.

Routine App::ServerConnect() {
    MetagameServer()->EventServerDisconnected.Add(this, [this] { StartRoutine(ConnectMatchServer()); });
    co_await ConnectMatchServer();
    // Battle profiles can be read only when both ends hold the same balance.
    co_await InjectMetagame(false);
    StartServerFlow();
}

/// Without this connection no player is admitted, and results are lost.
Routine App::ConnectMatchServer() {
    constexpr float retrySeconds = 1;
    if (std::exchange(_isConnectingMatchServer, true)) co_return;
    for (;; co_await RealSeconds{retrySeconds}) {
        const auto attempt = MetagameServer()->Connect();
        co_await attempt;
        if (!attempt->Exception() && attempt->Result() == MetagameClientBase::ConnectionResult::Success) break;
        Log::Warning("The back end cannot be reached; trying again");
    }
    _isConnectingMatchServer = false;
}

void App::StartServerFlow() {
    Get<MultiplayerManager>()->StartDedicatedServer();
}
