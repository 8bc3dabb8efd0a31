#pragma once
#include "engine/math/Curve.h"
#include "presentation/shell/UiTypes.h"

namespace Clan {
struct Icon;
}
namespace Engine {
class Material;
class Shader;
} // namespace Engine

/// A clan's symbol over a background whose colours run in one to three bands along the badge gradient
/// (widgets/clan-badge).
class ClanBadge final : public Engine::Component {
    ENGINE_COMPONENT(ClanBadge)

public:
    /// Null shows that there is no clan. A badge without colours is given one, stored in the record itself.
    void Setup(const std::shared_ptr<Clan::Icon>& badge);
    const Gradient& ColorGradient() const { return _colorGradient; }

    void OnDestroyed() override;

private:
    void SetBands(Engine::Material& material, const Clan::Icon& badge) const;

    Ref<Engine::SceneObject> _clanGroup, _noClanObject;
    Ref<Engine::Image> _icon, _backgroud;
    Ref<Engine::Shader> _horizontal, _vertical;
    float _leftRange = 0.33f, _leftRangeVertical = 0.33f;
    float _rightRange = 0.33f, _rightRangeVertical = 0.33f;
    float _midRange = 0.5f, _midRangeVertical = 0.5f;
    Gradient _colorGradient;
    /// Our own copy of the background's material, replaced at each set-up.
    Ref<Engine::Material> _material;
};
