#include "match/network/MultiplayerManager.h"

#include "base/Fields.h"
#include "base/NotBuilt.h"

DESCRIBE(MultiplayerManager)

void MultiplayerManager::StartDedicatedServer() {
    NOT_BUILT("MultiplayerManager::StartDedicatedServer");
}
