/*
 * Installs the presenter that turns each ad request into a card on screen, and answers the network
 * with one outcome and a click flag once the card ends.
 */
#include "services/ads/AdTestCard.h"

#include "base/Fields.h"
#include "engine/ui/Label.h"
#include "platform/ads/AdNetworks.h"

DESCRIBE(AdTestCard, FIELDS(_card, _network, _placement), METHODS(Watch, Visit, Skip))

using Platform::AdNetwork;

void AdTestCard::OnCreated() {
    _card->SetActive(false);
    AdNetwork::presenter = [card = Ref(this)](const std::string& network, const std::string& placement, bool,
                                              std::function<void(AdNetwork::Outcome, bool)> finished) {
        // A request that arrives once the card is gone still gets an answer.
        if (!card) return finished(AdNetwork::Outcome::Failed, false);
        card->Present(network, placement, [finished = std::move(finished)](bool watched, bool clicked) {
            finished(watched ? AdNetwork::Outcome::Finished : AdNetwork::Outcome::Skipped, clicked);
        });
    };
}

void AdTestCard::OnDestroyed() {
    AdNetwork::presenter = nullptr;
    Finish(false, false);
}

void AdTestCard::Present(const std::string& network, const std::string& placement,
                         std::function<void(bool, bool)> done) {
    // An open card is answered as skipped before its callback is overwritten.
    Finish(false, false);
    _done = std::move(done);
    _network->SetText(network);
    _placement->SetText(placement);
    _card->SetActive(true);
}

void AdTestCard::Finish(bool watched, bool clicked) {
    if (_card) _card->SetActive(false);
    // Taken out before it runs, so a second Finish does nothing and the callback may present
    // another card.
    if (const auto done = std::exchange(_done, nullptr)) done(watched, clicked);
}
