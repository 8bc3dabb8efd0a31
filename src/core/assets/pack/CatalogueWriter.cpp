#include "base/Files.h"
#include "core/assets/AssetsData.h"
#include "engine/assets/Archive.h"
#include "engine/pack/Pack.h"

// Writes the bundles under the names that the client asks for, the catalogue that lists them, and the two packaged
// records that lead to it. The catalogue ships with the client, which reads it before it has a connection.

using namespace AssetSystem;
using Engine::LatePackContext;
using PackedBundle = LatePackContext::PackedBundle;
using Path = std::filesystem::path;

namespace {

/// Every asset has a path of its own, so none is listed as another's sub-asset.
std::vector<AssetInfo> ListAssets(const PackedBundle& bundle) {
    std::vector<AssetInfo> assets;
    for (const auto* names : {&bundle.assetPaths, &bundle.sceneNames})
        for (const std::string& name : *names) assets.push_back({.name = name, .guid = name, .fileIds = {0}});
    return assets;
}

/// Bundles refer only to the package, so they have no dependencies.
AssetsData::AssetBundleInfo WriteBundle(LatePackContext& context, const PackedBundle& bundle) {
    const AssetsData::AssetBundleInfo info{.name = bundle.name,
                                           .hash = Hash128::Of(bundle.bytes).ToString(),
                                           .crc = Crc32(bundle.bytes),
                                           .size = std::ssize(bundle.bytes),
                                           .isScene = !bundle.sceneNames.empty(),
                                           .assets = ListAssets(bundle)};
    context.AddFile(Path(RepositoryFolder) / info.FileName(), bundle.bytes);
    return info;
}

AssetsDataId WriteCatalogue(LatePackContext& context) {
    AssetsData catalogue;
    for (const PackedBundle& bundle : context.Bundles())
        catalogue.assetBundlesInfos.push_back(WriteBundle(context, bundle));
    catalogue.internalHash = Hash128::Of(ToJson(catalogue.assetBundlesInfos).ToBinary()).ToString();

    const Engine::ArchiveEntry entry{.path = AssetsData::DefaultName, .type = TypeOf<AssetsData>().fullName};
    const std::string bytes =
        Engine::Archive::Write(AssetsDataId::AssetBundleName, {{entry, ToJson(catalogue).ToBinary()}});
    const AssetsDataId id(Hash128::Of(bytes).ToString(), Crc32(bytes));
    context.AddFile(Path(StreamingFolder) / id.AssetBundleFileName(), bytes);
    return id;
}

void WriteAssetRecords(LatePackContext& context) {
    const AssetsDataId id = WriteCatalogue(context);
    BuildAssetsData build;
    build.streamingAssetBundles = {{AssetsDataId::AssetBundleName, id.Hash()}};
    context.AddAsset(BuildAssetsData::DefaultName, "BuildAssetsData", ToJson(build));
    context.AddAsset(AssetsDataId::DefaultName, "TextAsset", Json::Object({{"text", ToJson(id).ToString()}}));
}

} // namespace

PACK_FINISHER(WriteAssetRecords);
