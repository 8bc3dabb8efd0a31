#pragma once
#include "base/Described.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneObject.h"

#include <deque>

class IEmitterAudioPlayer;

/// A patch of fire or gas: a square grid whose cells catch one after another, as far as the level lets them.
/// Row and column 0 never burn.
class MolotovFire {
public:
    struct Settings {
        DESCRIBED(Settings)

        /// The grid's side in metres and in cells. A cell's size is their quotient, rounded down.
        int areaSize = 6;
        int resolution = 6;
        /// How many cells may pass the fire on.
        int maxIterations = 10;
        /// How far above and below a cell's ground it burns.
        float heightOffset = 1;
        float maxFallHeight = 3;
        /// What carries the fire and stops its spread.
        LayerMask fireMask;
        Ref<Engine::SceneObject> flame;
    };

    /// Flames are placed only with `visual`. `audioPlayer` may be empty.
    MolotovFire(Vector3 origin, const Settings& settings, Ref<IEmitterAudioPlayer> audioPlayer, bool visual);

    /// Lights the middle cell. False when there is no ground within its reach.
    bool FloodFillStart();
    /// One burning cell lights its neighbours.
    void FloodFillStep();
    bool IsOnFire(Vector3 position) const;
    /// Lets the flames die down, and stops the sound.
    void Clear();

private:
    struct FireNode {
        bool onFire = false;
        /// Of the ground where it burns.
        float height = 0;
    };
    struct Node {
        int i = 0, j = 0;
    };

    /// Lays the grid just above the ground under the burst.
    void ComputeExplosionPos();
    Vector3 GetPos(Node node) const;
    bool IsUsable(Node node) const;
    size_t IndexOf(Node node) const { return node.i + node.j * _settings.resolution; }
    bool CanPlaceFire(Node from, Node to) const;
    /// Whether nothing of the level stands between the two cells.
    bool CanExpandDirRay(Node from, Node to) const;
    bool PlaceFire(Node node);

    Settings _settings;
    Ref<IEmitterAudioPlayer> _audioPlayer;
    bool _visualActive;
    Vector3 _origin;
    float _regionSize;
    /// Where the rays of cell (0, 0) start.
    Vector3 _offset;
    std::vector<FireNode> _regions;
    std::deque<Node> _fillQueue;
    std::vector<Ref<Engine::SceneObject>> _placedFire;
    int _iterations = 0;
};
