#include "social/clans/ProfileAndClanPopUp.h"

#include "base/Fields.h"
#include "base/NotBuilt.h"

DESCRIBE(ProfileAndClanPopUp)

void ProfileAndClanPopUp::ShowProfile(UniqueId) {
    NOT_BUILT("ProfileAndClanPopUp::ShowProfile");
}

void ProfileAndClanPopUp::ShowClan(UniqueId) {
    NOT_BUILT("ProfileAndClanPopUp::ShowClan");
}
