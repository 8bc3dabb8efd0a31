#include "core/assets/AssetBundleState.h"

#include "core/assets/AssetManager.h"
#include "platform/http/WebRequest.h"

namespace AssetSystem {

AssetBundleState::AssetBundleState(AssetsData::AssetBundleInfo info, bool isStreaming)
    : _info(std::move(info)),
      _isStreaming(isStreaming),
      _hash128(Hash128::Parse(_info.hash)),
      _fileName(_info.FileName()) {}

bool AssetBundleState::IsCached() const {
    return AssetManager::UsesCache() && Platform::WebRequest::IsCached(_fileName, _hash128);
}

int64_t AssetBundleState::AvailableSize() const {
    if (IsAvailable()) return Size();
    return _assetBundleLoadTask ? static_cast<int64_t>(_assetBundleLoadTask->Progress() * static_cast<float>(Size()))
                                : 0;
}

std::string AssetBundleState::Path() const {
    return AssetManager::GetAssetBundlePath(_isStreaming, _fileName);
}

bool AssetBundleState::WillNeedDownload() const {
    return AssetBundleAutoLoadTask::WillNeedDownload(Path(), _hash128);
}

void AssetBundleState::StartLoad() {
    _assetBundleLoadTask = AssetBundleAutoLoadTask::Start(Path(), _hash128, _info.crc);
}

void AssetBundleState::CancelDownload() {
    if (const auto load = std::exchange(_assetBundleLoadTask, nullptr)) load->Dispose();
}

void AssetBundleState::Unload() {
    CancelDownload();
    if (_assetBundle) _assetBundle->Close(Engine::Bundle::Loaded::Keep);
}

} // namespace AssetSystem
