#pragma once
#include "core/UniqueId.h"

#include <memory>

namespace Clan {
struct Squad;
}

/// What the clan chat's controller does with the rows of squads; the clan screen hands it the squad pushes.
class IClanSquadRows {
public:
    virtual ~IClanSquadRows() = default;
    virtual void AddSquadMessageToClan(std::shared_ptr<Clan::Squad> squad) = 0;
    virtual void UpdateSquadMessageToClan(std::shared_ptr<Clan::Squad> squad) = 0;
    virtual void RemoveSquadMessageToClan(UniqueId squadId) = 0;
};
