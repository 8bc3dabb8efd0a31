/*
 * Gives access to an ultimate's three templates, its thumbnail and its localised texts. Two
 * templates are held as direct references, while the first-person one is kept as a name.
 */
#pragma once
#include "data/items/ItemData.h"

/// A character's ultimate ability.
class UltimateData final : public ItemData {
    DESCRIBED(UltimateData)

public:
    /// The simulated ability, the view that others see, and the first-person view.
    Ref<Engine::SceneObject> BaseUltimateTemplate() const { return _baseUltimate; }
    Ref<Engine::SceneObject> RemoteUltimateTemplate() const { return _remoteUltimateTemplate; }
    // The name is looked up again on each call, so a caller that needs it often should keep the
    // result.
    Ref<Engine::SceneObject> LocalUltimateTemplate() const { return FindTemplate(_localUltimateTemplateName); }
    Ref<Engine::Sprite> Thumb() const { return _thumb; }
    // Uses a key of its own, separate from the one behind the inherited Title.
    std::string UltimateTitle() const { return Localized(_ultimateTitle); }
    std::string UltimateDescription() const { return Localized(_ultimateDescription); }

private:
    Ref<Engine::SceneObject> _baseUltimate, _remoteUltimateTemplate;
    std::string _localUltimateTemplateName;
    Ref<Engine::Sprite> _thumb;
    Ref<Vexlo::Modules::LocalizationKey> _ultimateTitle, _ultimateDescription;
};
