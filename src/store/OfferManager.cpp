#include "store/OfferManager.h"

#include "base/Fields.h"
#include "base/NotBuilt.h"

DESCRIBE(OfferManager)

void OfferManager::Initialize() {
    NOT_BUILT("OfferManager::Initialize");
}
