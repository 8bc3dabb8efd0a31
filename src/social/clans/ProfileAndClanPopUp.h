#pragma once
#include "core/UniqueId.h"
#include "ui/shell/PopupWindow.h"

/// The popup that shows a player's profile or a clan.
class ProfileAndClanPopUp final : public PopupWindow {
    ENGINE_COMPONENT(ProfileAndClanPopUp)

public:
    void ShowProfile(UniqueId publicId);
    void ShowClan(UniqueId clanId);
};
