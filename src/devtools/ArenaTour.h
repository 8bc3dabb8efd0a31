#pragma once
#include "engine/scene/Component.h"

class MapSceneData;

/// Shows an arena with no match in it, for whoever is working on its looks (`gravik --scene ArenaTour`).
/// The keys 1 to 3 pick the arena, Q and E the lowest and highest tier, - and = the tier below and above, and Space
/// the next view.
class ArenaTour final : public Engine::Component {
    ENGINE_COMPONENT(ArenaTour)

public:
    enum class View { Above, Spawn, Centre, Heroes };

    /// Takes what a player would download straight from the build.
    static void OpenPackedBundles();

    /// Loads the map of that index as a match on that quality tier would.
    void Visit(int map, int tier);
    void Look(View view);
    /// Of the last frame drawn.
    int DrawCalls() const;
    int Tier() const { return _tier; }

    void OnStarted() override { Visit(0, 0); }
    void OnFrame() override;

private:
    void Load(const std::string& scene);

    std::vector<Ref<MapSceneData>> _maps;
    Ref<Engine::SceneObject> _heroes;

    std::vector<std::string> _loaded;
    int _map = 0, _tier = 0;
    View _view = View::Above;
};
