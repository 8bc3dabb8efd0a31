#pragma once
#include "core/localization/LocalizationKey.h"
#include "engine/scene/Component.h"

namespace Engine {
class Label;
}

namespace Vexlo::Modules {

/// Shows a key on the label of its object, and follows the language. In content: `localized: shop.title`.
class LocalizedText final : public Engine::Component {
    ENGINE_COMPONENT(LocalizedText)

public:
    void SetParameters(std::vector<std::string> parameters);
    void UpdateTextContent();
    void UpdateTextContentWithLanguage(std::string_view language);

    void OnCreated() override;
    void OnEnabled() override { UpdateTextContent(); }
    void OnDestroyed() override;

private:
    Ref<LocalizationKey> _localizationKey;
    bool _forceUpperCase = false;
    std::vector<std::string> _parameters;
    Ref<Engine::Label> _text;
};

} // namespace Vexlo::Modules
