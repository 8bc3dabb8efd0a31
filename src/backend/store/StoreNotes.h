#pragma once
#include "base/DateTime.h"
#include "base/JsonMapping.h"
#include "core/UniqueId.h"

namespace Backend {

/// What the store keeps of each player: the offers made, and the real-money purchases delivered.
struct StoreNotes {
    DESCRIBED(StoreNotes)

    enum class Kind { Primary, Secondary, OneTime, Recurring };

    struct Offer {
        DESCRIBED(Offer)
        UniqueId id, packId;
        Kind kind = Kind::Primary;
        /// A secondary offer's place.
        int place = 0;
        /// The turn of the rotation that made a main or secondary offer.
        int64_t period = 0;
        /// A one-time offer's runs from when it is first seen.
        std::optional<DateTime> expiresAt;
        bool claimed = false;
        bool isNew = true;
    };

    std::vector<Offer> offers;
    /// One-time offers are made once for each pack.
    std::vector<UniqueId> madeOneTime;
    /// Billing's order ids, as older saves kept them: they are moved to the table of delivered orders when read.
    std::vector<std::string> transactions;
};

ENUM_NAMES(StoreNotes::Kind, Primary, Secondary, OneTime, Recurring)

} // namespace Backend
