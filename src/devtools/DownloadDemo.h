#pragma once
#include "core/assets/AssetId.h"
#include "engine/scene/Component.h"

namespace Engine {
class Label;
}
namespace Vexlo::Modules {
class LocalizationKey;
}

/// A developer's check of asset delivery: fetches one scene's bundle behind the download popup.
class DownloadDemo final : public Engine::Component {
    ENGINE_COMPONENT(DownloadDemo)

public:
    void OnLateFrame() override;

private:
    void Download();
    Routine FollowDownload();

    AssetSystem::SceneAssetId _scene;
    Ref<Engine::Label> _status;
    Ref<Vexlo::Modules::LocalizationKey> _failedKey, _downloadedKey, _alreadyHereKey;
};
