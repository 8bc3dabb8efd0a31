/*
 * Shows a download's title and progress and passes a cancellation on to the opener.
 */
#include "app/shell/DownloadAssetScreen.h"

#include "base/Fields.h"
#include "core/utils/TextFormats.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"

DESCRIBE(DownloadAssetScreen, FIELDS(_title, _downloadStatus, _progressBar), METHODS(Cancel))

void DownloadAssetScreen::Setup(const std::string& title, std::function<void()> onDismiss) {
    _onDismiss = std::move(onDismiss);
    _title->SetText(title);
    UpdateProgress(0, 0);
}

void DownloadAssetScreen::UpdateProgress(int64_t downloaded, int64_t toDownload) {
    _downloadStatus->SetText(Utils::FormatBytes(downloaded, toDownload));
    // A total below 1, as in Setup, fills the bar instead of dividing by zero.
    _progressBar->SetValue(toDownload >= 1 ? static_cast<float>(downloaded) / toDownload : 1);
}

void DownloadAssetScreen::Cancel() {
    // Calls a copy, so the callback may replace `_onDismiss` while running.
    if (const auto onDismiss = _onDismiss) onDismiss();
}
