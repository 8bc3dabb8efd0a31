/*
 * Updates the overlay's login indicator and account token, and empties the splash when it is no
 * longer needed.
 */
#include "app/shell/AppUI.h"

#include "base/Fields.h"
#include "base/Format.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"
#include "store/IapProcessing.h"

DESCRIBE(AppUI,
         FIELDS(_loading, _loadingGroup, _updatePopup, _processingIndicator, _retryUI, _connectionError,
                _connectingUIFade, _connectingUI, _connectingBar, _connectionProgressDebug, _userToken),
         METHODS(UpdateClicked))

void AppUI::SetConnectionProgress(float progress, bool fade) {
    _connectingUIFade->SetActive(fade);
    _connectingBar->SetValue(progress);
    // The bar takes the fraction as it is, while the label shows it times 100.
    _connectionProgressDebug->SetText(FormatNumber(progress * 100) + "%");
}

void AppUI::SetUserToken(const UniqueId& token) {
    constexpr size_t shownDigits = 8;
    _userToken->SetText(token.ToString().substr(0, shownDigits));
}

void AppUI::UnloadSplash() {
    // Hidden pictures are included, or they would keep their textures.
    for (const auto picture : _loading->GetComponentsInChildren<Engine::TextureImage>(Engine::Inactive::Include)) {
        picture->SetTexture(nullptr);
        // Leaves the area dark where the picture was.
        picture->SetColor(Color::Black);
    }
}
