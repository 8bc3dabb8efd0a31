#pragma once
#include "engine/assets/DataAsset.h"

/// The names that bots go by.
class NameDatabase final : public Engine::DataAsset {
    DESCRIBED(NameDatabase)

public:
    /// One time in five, "NPC" and a number.
    std::string GetName() const;
    /// "Bot" when the list is empty.
    std::string GetNameNoNPC() const;

private:
    std::vector<std::string> _names;
};
