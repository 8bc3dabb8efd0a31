#pragma once
#include "engine/math/Curve.h"
#include "ui/UiTypes.h"

namespace Clan {
struct Icon;
}

/// A clan's symbol on its colour (widgets/clan-badge).
class ClanBadge final : public Engine::Component {
    ENGINE_COMPONENT(ClanBadge)

public:
    /// Null shows that there is no clan.
    void Setup(const std::shared_ptr<Clan::Icon>& badge);
    const Gradient& ColorGradient() const { return _colorGradient; }

private:
    Ref<Engine::SceneObject> _clanGroup, _noClanObject;
    Ref<Engine::Image> _icon, _background;
    Gradient _colorGradient;
};
