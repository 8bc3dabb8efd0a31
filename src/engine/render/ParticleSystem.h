#pragma once
#include "base/Enum.h"
#include "engine/math/Curve.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace Engine {

/// Where particles start and which way they go, in the space of the system's object.
struct EmissionShape {
    DESCRIBED(EmissionShape)

    enum class Kind {
        /// From a disc of `radius`, along +z, spreading by up to `angle` degrees.
        Cone,
        /// From inside the ball, outwards.
        Sphere,
        /// The half of that on the +z side.
        Hemisphere,
        /// From the rim of a circle in the xy plane, outwards.
        Ring,
        /// From inside a box of `size`, along +z.
        Box,
    };

    Kind kind = Kind::Cone;
    Vector3 position;
    /// Euler angles in degrees.
    Vector3 rotation;
    float radius = 0;
    float angle = 0;
    Vector3 size = Vector3::One;
};
ENUM_NAMES(EmissionShape::Kind, Cone, Sphere, Hemisphere, Ring, Box)

enum class ParticleLook {
    /// A square that faces the camera.
    Billboard,
    /// A streak that trails behind it: u runs from the tail to the head.
    Streak,
    /// A square turned by `startRotation`, such as a mark on a wall.
    Flat,
    /// A copy of `mesh`, turned by `startRotation` and tumbling.
    Mesh,
};
ENUM_NAMES(ParticleLook, Billboard, Streak, Flat, Mesh)

struct ParticleBurst {
    DESCRIBED(ParticleBurst)

    float time = 0;
    int count = 1;
};

/// How particles meet the colliders of the world.
struct ParticleCollisionRule {
    DESCRIBED(ParticleCollisionRule)

    LayerMask layers = LayerMask::Of({0});
    /// The share of its speed that a particle keeps.
    float bounce = 0.3f;
    bool dies = false;
};

struct ParticleCollision {
    Ref<SceneObject> other;
    Vector3 point, normal, velocity;
};

/// A component beside a particle system that hears, once a frame for each object, that particles hit it.
class IParticleCollisionListener {
public:
    virtual void OnParticleCollision(Ref<SceneObject> other) = 0;

protected:
    ~IParticleCollisionListener() = default;
};

/// Emits, moves and draws particles. Its settings are its public members; a `Vector2` among them is a range from which
/// each particle draws a value. It blends a soft glow additively unless given a material.
class ParticleSystem final : public Renderer {
    ENGINE_COMPONENT(ParticleSystem)

public:
    enum class Children { Include, Skip };

    /// Starts emitting from the beginning; live particles stay.
    void Play(Children children = Children::Include);
    /// Stops emitting; live particles run their course.
    void Stop(Children children = Children::Include);
    /// Adds particles now, playing or not.
    void Emit(int count);
    /// While it emits or has live particles.
    bool IsPlaying() const { return _emitting || !_particles.empty(); }
    int ParticleCount() const { return static_cast<int>(_particles.size()); }
    /// The hits of this frame on one object.
    std::vector<ParticleCollision> CollisionsWith(Ref<SceneObject> other) const;

    void Submit(const View& view, DrawList& list) override;
    /// Moves time on; the engine does so each frame.
    void Simulate(float seconds);

    void OnEnabled() override;
    void OnDisabled() override;

    bool playsWhenEnabled = true;
    bool loops = false;
    float duration = 1;
    float delay = 0;
    /// Particles a second.
    float rate = 0;
    std::vector<ParticleBurst> bursts;
    int limit = 200;
    EmissionShape shape;
    /// Whether particles stay behind when the object moves.
    bool worldSpace = true;

    Vector2 lifetime{1, 1};
    Vector2 speed;
    Vector2 size{0.2f, 0.2f};
    /// In degrees, and degrees a second.
    Vector2 roll, spin;
    /// Euler angles in radians, for the looks `Flat` and `Mesh`.
    Vector3 startRotation;
    Color startColor = Color::White;
    /// When set, each particle starts somewhere between the two colours.
    std::optional<Color> otherColor;

    /// Times the world's; negative rises.
    float gravity = 0;
    /// How fast speed dies away, per second.
    float drag = 0;
    Curve sizeOverLife = Curve::Constant(1);
    Gradient colorOverLife;
    std::optional<ParticleCollisionRule> collision;

    ParticleLook look = ParticleLook::Billboard;
    /// A streak is as long as the way that its particle makes in this many seconds.
    float streakSeconds = 0.03f;
    Ref<Mesh> mesh;

private:
    struct Particle {
        Vector3 position, velocity;
        Quaternion rotation;
        Color color;
        float size, roll, spin, lifetime;
        float age = 0;
        bool isNew = true;
    };

    // For events in content.
    void Replay() { Play(); }
    void Finish() { Stop(); }

    Ref<Material> DefaultMaterial() const override;
    Bounds MeasureBounds() const override;
    /// Tells views whether it has particles to draw.
    void NoteParticles() { SetIdle(_particles.empty()); }
    /// Puts it among the systems that the frame moves, while it plays.
    void List();
    /// Calls `each` with this system, and with those below it unless told to skip them.
    template <class Each> void ForFamily(Children children, Each each);
    void AdvanceEmission(float seconds);
    Particle NewParticle() const;
    struct Motion;
    Motion MotionOver(float seconds) const;
    void Move(Particle& particle, const Motion& motion);
    void ReportCollisions();
    /// What a particle's square or streak is turned by: the view's eye and axes, in the particles' space.
    struct Facing {
        Vector3 eye, right, up;
    };
    /// Writes the particle's corners at `vertices` and its triangles at `indices`, numbered from `first`: four and six,
    /// or as many as the mesh `copied` has for the look `Mesh`.
    void WriteParticle(const Particle& particle, const Facing& facing, const MeshData* copied, Vertex* vertices,
                       uint32_t* indices, uint32_t first) const;

    std::vector<Particle> _particles;
    std::vector<ParticleCollision> _collisions;
    bool _emitting = false;
    uint64_t _enabledOrder = 0;
    /// Since the present cycle began; negative during the delay.
    float _time = 0;
    float _owed = 0;
    Mesh _drawn;
};

} // namespace Engine
