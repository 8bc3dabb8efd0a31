#pragma once
#include "core/assets/AssetManager.h"

// The events that describe the device, and the loading of content.
namespace Analytics {

using AssetLoadStats = AssetSystem::AssetManager::LoadStats;

void LogDeviceSettings();

// Handlers for the asset manager's events. A bundle that came from the cache sends nothing.
void OnAssetsDataLoaded(const AssetSystem::AssetsDataId& id, const AssetLoadStats& stats);
void OnAssetsDataLoadError(const AssetSystem::AssetsDataId& id, const AssetLoadStats& stats,
                           const std::exception_ptr& failure);
void OnAssetBundleLoaded(const std::string& name, const AssetLoadStats& stats);
void OnAssetBundleLoadError(const std::string& name, const AssetLoadStats& stats, const std::exception_ptr& failure);

} // namespace Analytics
