#include "devtools/DownloadDemo.h"

#include "app/shell/DownloadAssetScreen.h"
#include "base/Fields.h"
#include "base/Log.h"
#include "core/assets/AssetManager.h"
#include "core/localization/LocalizationKey.h"
#include "engine/ui/Label.h"
#include "presentation/shell/PopupManager.h"

using AssetSystem::AssetManager;

namespace {

/// A download on the same machine is over before anyone can read its figures.
constexpr float ReadingSeconds = 1;

} // namespace

DESCRIBE(DownloadDemo, FIELDS(_scene, _status, _failedKey, _downloadedKey, _alreadyHereKey), METHODS(Download))

void DownloadDemo::OnLateFrame() {
    // The login turns them on, and they would fetch the bundle first.
    AssetManager::SetAllowBackgroundDownloads(false);
}

void DownloadDemo::Download() {
    StartRoutine(FollowDownload());
}

Routine DownloadDemo::FollowDownload() {
    // The last result would show beside the popup as if it were about this download.
    _status->SetText("");
    const auto task = AssetManager::LoadBundlesTask({_scene});
    const Ref<DownloadAssetScreen> popup = PopupManager::Instance()->ShowScreen<DownloadAssetScreen>();
    popup->Setup(_scene.Guid(), [task] { task->Cancel(); });
    do {
        co_await NextFrame{};
        popup->UpdateProgress(std::max<int64_t>(task->DownloadedBytes(), 0), task->DownloadSize());
    } while (!task->IsFinished());

    co_await Seconds{ReadingSeconds};
    popup->Back();
    // The reason is for the log; the player is told what to do about it.
    if (task->IsFaulted()) Log::Warning("Download of {} failed: {}", _scene.Guid(), task->ErrorMessage());
    const Ref<LocalizationKey>& result = task->IsFaulted()          ? _failedKey
                                         : task->DownloadSize() > 0 ? _downloadedKey
                                                                    : _alreadyHereKey;
    _status->SetText(result->GetLocalized());
    task->Dispose();
}
