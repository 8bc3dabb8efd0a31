#include "engine/render/ParticleSystem.h"

#include "base/Fields.h"
#include "base/Log.h"
#include "engine/math/Random.h"
#include "engine/physics/Physics.h"
#include "engine/render/RenderDevice.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/Time.h"

#include <algorithm>

namespace Engine {

DESCRIBE(EmissionShape, FIELDS(kind, position, rotation, radius, angle, size))
DESCRIBE(ParticleBurst, FIELDS(time, count))
DESCRIBE(ParticleCollisionRule, FIELDS(layers, bounce, dies))
DESCRIBE(ParticleSystem,
         FIELDS(playsWhenEnabled, loops, duration, delay, rate, bursts, limit, shape, worldSpace, lifetime, speed, size,
                roll, spin, startRotation, startColor, otherColor, gravity, drag, sizeOverLife, colorOverLife,
                collision, look, streakSeconds),
         OPTIONAL(mesh), METHODS(Emit, Replay, Finish))

namespace {

constexpr float ShortestCycle = 0.01f;
/// A particle that has bounced is set this far off the surface, so that it does not start inside it.
constexpr float BounceClearance = 0.01f;

/// An enabled system that emits or has live particles, by the order in which systems were enabled: the order in which
/// they move, and so draw on the one generator.
struct PlayingSystem {
    uint64_t order;
    Ref<ParticleSystem> system;
};

/// An idle system costs the frame nothing. It outlives whatever is destroyed at exit.
auto& playingSystems = *new std::vector<PlayingSystem>;
uint64_t systemsEnabled = 0;
RandomGenerator chance;

ENGINE_ON_RESET([] { chance.Seed(0); })

float Pick(Vector2 range) {
    return chance.Range(range.x, range.y);
}

/// A start and a direction, before the shape's own position and rotation.
Ray Launch(const EmissionShape& shape) {
    switch (shape.kind) {
    case EmissionShape::Kind::Cone: {
        const Vector2 spot = chance.InsideUnitCircle();
        const float tilt = shape.angle * Math::DegreesToRadians * spot.Length();
        return {Vector3::From(spot * shape.radius), Vector3::From(spot.Normalized() * std::sin(tilt), std::cos(tilt))};
    }
    case EmissionShape::Kind::Sphere:
    case EmissionShape::Kind::Hemisphere: {
        Vector3 spot = chance.InsideUnitSphere();
        if (shape.kind == EmissionShape::Kind::Hemisphere) spot.z = std::abs(spot.z);
        return {spot * shape.radius, spot};
    }
    case EmissionShape::Kind::Ring: {
        const Vector3 outwards = Quaternion::Euler(0, 0, Pick({0, 360})) * Vector3::Right;
        return {outwards * shape.radius, outwards};
    }
    case EmissionShape::Kind::Box: break;
    }
    constexpr Vector2 Side{-0.5f, 0.5f};
    return {Vector3{Pick(Side), Pick(Side), Pick(Side)} * shape.size, Vector3::Forward};
}

void SimulateParticles() {
    // Particles are only ever drawn, and what their collisions start (marks, splashes) is drawn too, so a program that
    // never draws makes none (`Emit`), and runs no effects to move them.
    // Collision listeners may start, stop, enable and disable systems, so each next one is looked up afresh. One that
    // starts playing during the walk is moved in this frame if it comes later in the order; one enabled during it waits
    // for the next frame.
    const uint64_t newest = systemsEnabled;
    for (uint64_t last = 0;;) {
        const auto next = std::ranges::upper_bound(playingSystems, last, {}, &PlayingSystem::order);
        if (next == playingSystems.end() || next->order > newest) break;
        last = next->order;
        const Ref<ParticleSystem> system = next->system;
        try {
            if (system && system->IsPlaying() && system->IsActiveAndEnabled()) system->Simulate(Time::Delta());
        } catch (...) {
            Log::Fault("Particles");
        }
    }
    std::erase_if(playingSystems, [](const PlayingSystem& entry) {
        return !entry.system || !entry.system->IsPlaying() || !entry.system->IsActiveAndEnabled();
    });
}

ENGINE_SYSTEM(Effects, SimulateParticles)

} // namespace

void ParticleSystem::OnEnabled() {
    Renderer::OnEnabled();
    NoteParticles();
    _enabledOrder = ++systemsEnabled;
    if (playsWhenEnabled) Play(Children::Skip);
}

void ParticleSystem::OnDisabled() {
    Renderer::OnDisabled();
    std::erase_if(playingSystems, [this](const PlayingSystem& entry) { return entry.system == this; });
    _emitting = false;
    _particles.clear();
    NoteParticles();
}

void ParticleSystem::List() {
    if (!IsPlaying() || !IsActiveAndEnabled()) return;
    const auto place = std::ranges::upper_bound(playingSystems, _enabledOrder, {}, &PlayingSystem::order);
    if (place != playingSystems.begin() && std::prev(place)->order == _enabledOrder) return;
    playingSystems.insert(place, {_enabledOrder, this});
}

template <class Each> void ParticleSystem::ForFamily(Children children, Each each) {
    if (children == Children::Skip) return each(*this);
    for (const Ref<ParticleSystem> system : GetComponentsInChildren<ParticleSystem>()) each(*system);
}

void ParticleSystem::Play(Children children) {
    ForFamily(children, [](ParticleSystem& system) {
        system._emitting = system.IsActiveAndEnabled();
        system._time = -system.delay;
        system._owed = 0;
        system.List();
    });
}

void ParticleSystem::Stop(Children children) {
    ForFamily(children, [](ParticleSystem& system) { system._emitting = false; });
}

ParticleSystem::Particle ParticleSystem::NewParticle() const {
    const Ray launch = Launch(shape);
    const Quaternion aim = Quaternion::Euler(shape.rotation);
    Particle particle{.position = shape.position + aim * launch.origin,
                      .velocity = aim * launch.direction * Pick(speed),
                      .rotation = Quaternion::Euler(startRotation * Math::RadiansToDegrees),
                      .color = Color::Lerp(startColor, otherColor.value_or(startColor), chance.Value()),
                      .size = Pick(size),
                      .roll = Pick(roll),
                      .spin = Pick(spin),
                      .lifetime = std::max(Pick(lifetime), ShortestCycle)};
    if (!worldSpace) return particle;

    const SceneObject& object = GetObject();
    particle.position = object.TransformPoint(particle.position);
    particle.velocity = object.LocalToWorld().TransformVector(particle.velocity);
    particle.rotation = object.Rotation() * particle.rotation;
    particle.size *= std::abs(object.WorldScale().x);
    return particle;
}

void ParticleSystem::Emit(int count) {
    count = std::min(count, limit);
    if (count <= 0 || !IsActiveAndEnabled() || RenderDevice::NeverDraws()) return;
    // The oldest make room: a new bullet mark matters more than a faded one.
    _particles.erase(_particles.begin(), _particles.begin() + std::max(ParticleCount() + count - limit, 0));
    for (int index = 0; index < count; ++index) _particles.push_back(NewParticle());
    NoteParticles();
    List();
}

void ParticleSystem::AdvanceEmission(float seconds) {
    const float cycle = std::max(duration, ShortestCycle);
    while (_emitting && seconds > 0) {
        const bool endsCycle = _time + seconds >= cycle;
        const float from = _time, to = endsCycle ? cycle : from + seconds;
        for (const ParticleBurst& burst : bursts)
            if (burst.time >= from && burst.time < to) Emit(burst.count);
        _owed += rate * std::max(to - std::max(from, 0.0f), 0.0f);
        const int due = static_cast<int>(_owed);
        _owed -= due;
        Emit(due);

        seconds = endsCycle ? seconds - (to - from) : 0;
        _time = endsCycle ? 0 : to;
        _emitting = loops || !endsCycle;
    }
}

/// What moving its particles for one frame takes that is the same for all of them, worked out once.
struct ParticleSystem::Motion {
    float seconds;
    /// Gravity's pull over the frame, in the particles' space; none where `gravity` is 0.
    std::optional<Vector3> pull;
    float damping;
    bool collides;
};

ParticleSystem::Motion ParticleSystem::MotionOver(float seconds) const {
    Motion motion{.seconds = seconds, .damping = std::exp(-drag * seconds), .collides = collision && worldSpace};
    if (gravity != 0) {
        const Vector3 pull = Physics::Gravity() * gravity;
        motion.pull = (worldSpace ? pull : GetObject().InverseTransformDirection(pull)) * seconds;
    }
    return motion;
}

void ParticleSystem::Move(Particle& particle, const Motion& motion) {
    if (motion.pull) particle.velocity += *motion.pull;
    particle.velocity *= motion.damping;
    particle.roll += particle.spin * motion.seconds;
    particle.age += motion.seconds;

    const Vector3 step = particle.velocity * motion.seconds;
    std::optional<RayHit> hit;
    if (motion.collides)
        hit = Physics::CastRay(particle.position, step, step.Length(), collision->layers, Triggers::Ignore);
    if (!hit) {
        particle.position += step;
        return;
    }
    _collisions.push_back({hit->object, hit->point, hit->normal, particle.velocity});
    particle.position = hit->point + hit->normal * BounceClearance;
    particle.velocity = Vector3::Reflect(particle.velocity, hit->normal) * collision->bounce;
    particle.spin *= collision->bounce;
    if (collision->dies) particle.age = particle.lifetime;
}

void ParticleSystem::Simulate(float seconds) {
    _collisions.clear();
    const Motion motion = MotionOver(seconds);
    for (Particle& particle : _particles) {
        // One that was emitted in this frame is shown once where it starts, however long the frame.
        if (!std::exchange(particle.isNew, false)) Move(particle, motion);
    }
    std::erase_if(_particles, [](const Particle& particle) { return particle.age >= particle.lifetime; });
    NoteParticles();
    AdvanceEmission(seconds);
    // What that emitted lies at the end, after particles that are all marked already.
    for (auto particle = _particles.rbegin(); particle != _particles.rend() && particle->isNew; ++particle)
        particle->isNew = false;
    ReportCollisions();
}

void ParticleSystem::ReportCollisions() {
    // Most systems that collide have nobody to tell.
    if (_collisions.empty() || !GetComponent<IParticleCollisionListener>()) return;
    std::vector<Ref<SceneObject>> others;
    for (const ParticleCollision& hit : _collisions)
        if (std::ranges::count(others, hit.other) == 0) others.push_back(hit.other);
    for (const Ref<SceneObject> other : others)
        for (const auto listener : GetComponents<IParticleCollisionListener>())
            if (listener && other) listener->OnParticleCollision(other);
}

std::vector<ParticleCollision> ParticleSystem::CollisionsWith(Ref<SceneObject> other) const {
    std::vector<ParticleCollision> hits;
    std::ranges::copy_if(_collisions, std::back_inserter(hits), [&](const auto& hit) { return hit.other == other; });
    return hits;
}

} // namespace Engine
