#pragma once
#include "engine/assets/Blob.h"
#include "engine/assets/DataAsset.h"
#include "engine/navigation/Navigation.h"

namespace Engine {

/// Where a walker can go, in world space. The content compiler bakes it from a scene's or template's colliders.
class NavigationMesh final : public DataAsset {
    DESCRIBED(NavigationMesh)

public:
    NavigationMesh();
    ~NavigationMesh() override;

    bool FindPath(Vector3 from, Vector3 to, NavigationPath& path);

private:
    class Search;

    Search& GetSearch();

    Blob _data;
    std::unique_ptr<Search> _search;
};

} // namespace Engine
