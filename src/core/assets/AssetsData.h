#pragma once
#include "engine/assets/DataAsset.h"
#include "engine/assets/Hash128.h"

#include <filesystem>
#include <vector>

// The records that say where each asset lives. `gravik-pack` writes them (pack/CatalogueWriter.cpp).

namespace AssetSystem {

/// Below the data folder: the bundles that ship with the client, and those that a repository serves.
inline constexpr const char* StreamingFolder = "AssetBundles";
inline constexpr const char* RepositoryFolder = "bundles";

/// Names one version of the asset catalogue. The hash alone tells two versions apart.
class AssetsDataId {
    DESCRIBED(AssetsDataId)

public:
    static constexpr const char* DefaultName = "AssetsDataId";
    static constexpr const char* AssetBundleName = "assetsdata";

    AssetsDataId() = default;
    AssetsDataId(std::string hash, uint32_t crc) : _hash(std::move(hash)), _crc(crc) {}

    static AssetsDataId Invalid() { return {}; }
    /// The id that ships in the package, or `Invalid`.
    static AssetsDataId LoadFromResources();
    static AssetsDataId LoadFromJson(std::string_view json);
    void SaveToJson(const std::filesystem::path& path) const;

    const std::string& Hash() const { return _hash; }
    Hash128 GetHash128() const { return Hash128::Parse(_hash); }
    uint32_t Crc() const { return _crc; }
    std::string AssetBundleFileName() const;
    std::string ToString() const;
    bool operator==(const AssetsDataId& other) const { return _hash == other._hash; }

private:
    std::string _hash;
    uint32_t _crc = 0;
};

/// One source of assets, or a scene.
struct AssetInfo {
    DESCRIBED(AssetInfo)

    /// What it is loaded by.
    std::string name;
    std::string guid;
    /// The main asset's id, then those of its sub-assets.
    std::vector<int> fileIds;
};

/// The catalogue: every bundle, with what it holds.
class AssetsData final : public Engine::DataAsset {
    DESCRIBED(AssetsData)

public:
    static constexpr const char* DefaultName = "AssetsData";

    struct AssetBundleInfo {
        DESCRIBED(AssetBundleInfo)

        /// With `hasVariant`, it ends in a dot and the variant.
        std::string name;
        std::string hash;
        uint32_t crc = 0;
        int64_t size = 0;
        bool hasVariant = false;
        bool isScene = false;
        /// Positions in this catalogue, indirect dependencies included.
        std::vector<int> dependenciesIndexes;
        std::vector<AssetInfo> assets;

        std::string BaseName() const;
        std::string VariantName() const;
        std::string BuiltName() const;
        std::string FileName() const;
    };

    std::string internalHash;
    std::vector<AssetBundleInfo> assetBundlesInfos;
};

/// The bundles that ship with the client, in the streaming folder. The package's own assets and scenes are in its
/// index.
class BuildAssetsData final : public Engine::DataAsset {
    DESCRIBED(BuildAssetsData)

public:
    static constexpr const char* DefaultName = "BuildAssetsData";

    struct StreamingBundle {
        DESCRIBED(StreamingBundle)

        std::string name, hash;
    };

    /// Empty when the package has none.
    static Ref<BuildAssetsData> LoadFromResources();

    bool IsStreamingAssetBundle(std::string_view name, std::string_view hash) const;

    std::vector<StreamingBundle> streamingAssetBundles;
};

} // namespace AssetSystem
