#pragma once
#include "support/DrivenGame.h"

/// The store may offer something when a screen opens, within a second or so; a player closes the offer.
inline void CloseOffers(DrivenGame& game) {
    game.Play(1.5);
    while (game.Shows("/OfferPopup/Window")) {
        game.Click("/OfferPopup/Window/Top/Close");
        game.Play(0.5);
    }
}
