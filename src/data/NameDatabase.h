#pragma once
#include "engine/assets/DataAsset.h"

/// The names that bots go by.
class NameDatabase final : public Engine::DataAsset {
    DESCRIBED(NameDatabase)

public:
    /// One time in five, "NPC" and a number.
    std::string GetName() const;
    /// One of the listed names that is not taken, while any is left; "Bot" when the list is empty.
    std::string GetNameNoNPC(const std::vector<std::string>& taken = {}) const;

private:
    std::vector<std::string> _names;
};
