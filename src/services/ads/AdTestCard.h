#pragma once
#include "engine/scene/Component.h"

#include <functional>

namespace Engine {
class Label;
}

/// The card that the ad networks show in this build in place of an advertisement. It names the network and the
/// placement, and the player watches it to the end, follows its link, or skips it. It lies over everything.
class AdTestCard final : public Engine::Component {
    ENGINE_COMPONENT(AdTestCard)

public:
    void Watch() { Finish(true, false); }
    void Visit() { Finish(true, true); }
    void Skip() { Finish(false, false); }

    void OnCreated() override;
    void OnDestroyed() override;

private:
    void Present(const std::string& network, const std::string& placement, std::function<void(bool, bool)> done);
    void Finish(bool watched, bool clicked);

    Ref<Engine::SceneObject> _card;
    Ref<Engine::Label> _network, _placement;
    std::function<void(bool watched, bool clicked)> _done;
};
