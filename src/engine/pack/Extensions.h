/*
 * Declares the table of pack extensions: those looked up by a name, key or file extension sit in
 * maps, and the others in lists that keep registration order.
 */
#pragma once
#include "engine/pack/Pack.h"

#include <map>

namespace Engine::PackRegistry {

/// Everything that the `PACK_...` macros have registered.
struct Extensions {
    // Keeps the asset type beside the function, so it is known before the builder runs.
    struct Late {
        std::string assetType;
        LateBuilder build;
    };

    std::map<std::string, Builder> builders;
    std::map<std::string, GroupBuilder> groupBuilders;
    std::map<std::string, Late> lateBuilders;
    std::map<std::string, FileBuilder> fileBuilders;
    std::map<std::string, Shorthand> shorthands;
    std::vector<std::pair<TypeGetter, ValueRule>> valueRules;
    std::vector<Check> checks;
    std::vector<Finisher> finishers;
};

Extensions& Registered();

} // namespace Engine::PackRegistry
