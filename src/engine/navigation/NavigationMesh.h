#pragma once
#include "engine/assets/Blob.h"
#include "engine/assets/DataAsset.h"
#include "engine/navigation/Navigation.h"

#include <span>

namespace Engine {

/// Where a walker can go, in world space. The content compiler bakes it from a scene's or template's colliders.
class NavigationMesh final : public DataAsset {
    DESCRIBED(NavigationMesh)

public:
    NavigationMesh();
    /// Over a tile as the content compiler bakes it.
    explicit NavigationMesh(std::string tile);
    ~NavigationMesh() override;

    bool FindPath(Vector3 from, Vector3 to, NavigationPath& path);

    /// Throws a format error unless a baked tile is whole: each part as long as its count says, and each index that a
    /// search follows within the part it points into. A search reads the tile only after this.
    static void CheckTile(std::span<const unsigned char> tile);

private:
    class Search;

    Search& GetSearch();

    Blob _data;
    std::unique_ptr<Search> _search;
};

} // namespace Engine
