#pragma once
#include "presentation/shell/PopupWindow.h"

namespace Engine {
class Label;
class Slider;
} // namespace Engine

/// Shows the progress of a download. Whoever opens it closes it.
class DownloadAssetScreen final : public PopupWindow {
    ENGINE_COMPONENT(DownloadAssetScreen)

public:
    /// `onDismiss` is called when the player cancels.
    void Setup(const std::string& title, std::function<void()> onDismiss);
    /// In bytes.
    void UpdateProgress(int64_t downloaded, int64_t toDownload);
    void Cancel();

private:
    Ref<Engine::Label> _title;
    Ref<Engine::Label> _downloadStatus;
    Ref<Engine::Slider> _progressBar;
    std::function<void()> _onDismiss;
};
