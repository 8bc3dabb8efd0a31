/*
 * Spreads fire breadth-first over a square grid, using rays against the level to find ground and
 * walls. FloodFillStart fixes the height of the grid and must come before the steps; each
 * FloodFillStep then takes one cell from the queue and tries its four neighbours. The cells in
 * _regions are what IsOnFire consults, so damage does not depend on whether flames are drawn.
 */
#include "combat/consumables/MolotovFire.h"

#include "base/Fields.h"
#include "engine/physics/Physics.h"
#include "engine/render/ParticleSystem.h"
#include "presentation/audio/IEmitterAudioPlayer.h"

using namespace Engine;

DESCRIBE(MolotovFire::Settings,
         FIELDS(areaSize, resolution, maxIterations, heightOffset, maxFallHeight, fireMask, flame))

namespace {
constexpr float GroundSearchDepth = 10;
constexpr float DyingSeconds = 1;
} // namespace

MolotovFire::MolotovFire(Vector3 origin, const Settings& settings, Ref<IEmitterAudioPlayer> audioPlayer, bool visual)
    : _settings(settings),
      _audioPlayer(audioPlayer),
      _visualActive(visual),
      _origin(origin),
      _regions(settings.resolution * settings.resolution) {
    // Whole-number division: 7 metres in 3 cells gives cells of 2 metres. areaSize must not be
    // below resolution, or the size becomes 0 and IsOnFire divides by it.
    const int wholeRegionSize = settings.areaSize / settings.resolution;
    const int wholeHalf = settings.areaSize / 2;
    const auto half = static_cast<float>(wholeHalf);
    _regionSize = static_cast<float>(wholeRegionSize);
    // With the default 6 metres and 6 cells the corner lies 3 metres back on x and z, so the
    // middle cell (3, 3) falls on the origin.
    _offset = origin + Vector3{-half, settings.heightOffset, -half};
}

Vector3 MolotovFire::GetPos(Node node) const {
    return _offset + Vector3{static_cast<float>(node.i), 0, static_cast<float>(node.j)} * _regionSize;
}

bool MolotovFire::IsUsable(Node node) const {
    // With 6 cells this leaves 1 to 5, which is even on both sides of the middle cell 3. It also
    // keeps IndexOf within _regions.
    return node.i >= 1 && node.i < _settings.resolution && node.j >= 1 && node.j < _settings.resolution;
}

void MolotovFire::ComputeExplosionPos() {
    // By default the rays start 1 + 0.5 = 1.5 metres above the ground. Without ground the height
    // from the constructor stays.
    if (const auto ground = Physics::CastRay(_origin, Vector3::Down, GroundSearchDepth, _settings.fireMask))
        _offset.y = _settings.heightOffset + ground->point.y + _regionSize / 2;
}

bool MolotovFire::FloodFillStart() {
    ComputeExplosionPos();
    const Node middle{_settings.resolution / 2, _settings.resolution / 2};
    if (_audioPlayer) _audioPlayer->PlayEmitterAudio();
    _fillQueue.push_back(middle);
    return PlaceFire(middle);
}

void MolotovFire::FloodFillStep() {
    // The limit counts cells taken from the queue, not cells alight; a single step can light up to
    // four.
    if (_fillQueue.empty() || _iterations >= _settings.maxIterations) return;
    ++_iterations;
    const Node from = _fillQueue.front();
    _fillQueue.pop_front();
    const auto [i, j] = from;
    for (const Node neighbour : {Node{i - 1, j}, Node{i + 1, j}, Node{i, j - 1}, Node{i, j + 1}}) {
        if (!IsUsable(neighbour) || !CanPlaceFire(from, neighbour)) continue;
        PlaceFire(neighbour);
        _fillQueue.push_back(neighbour);
    }
}

bool MolotovFire::CanPlaceFire(Node from, Node to) const {
    return !_regions[IndexOf(to)].onFire && CanExpandDirRay(from, to);
}

bool MolotovFire::CanExpandDirRay(Node from, Node to) const {
    // All cells share one height, so this ray runs level: an obstacle lower than the grid's plane
    // does not stop the fire.
    return !Physics::CastRay(GetPos(from), GetPos(to) - GetPos(from), _regionSize, _settings.fireMask);
}

bool MolotovFire::PlaceFire(Node node) {
    const auto ground =
        Physics::CastRay(GetPos(node), Vector3::Down, _settings.maxFallHeight + _regionSize, _settings.fireMask);
    if (!ground) return false;
    _regions[IndexOf(node)] = {.onFire = true, .height = ground->point.y};
    if (_visualActive) _placedFire.push_back(Instantiate(_settings.flame, ground->point, Quaternion::Identity));
    return true;
}

bool MolotovFire::IsOnFire(Vector3 position) const {
    const Vector3 cells = (position - _offset) / _regionSize;
    // The reverse of GetPos. Rounding makes a cell reach half its size to each side of its point:
    // 3.4 and 1.8 give cell (3, 2).
    const Node node{Math::RoundToInt(cells.x), Math::RoundToInt(cells.z)};
    if (!IsUsable(node)) return false;
    const FireNode& cell = _regions[IndexOf(node)];
    return cell.onFire && std::abs(position.y - cell.height) < _settings.heightOffset;
}

void MolotovFire::Clear() {
    for (const Ref<SceneObject> flame : _placedFire) {
        if (!flame) continue;
        if (const Ref<ParticleSystem> particles = flame->GetComponent<ParticleSystem>()) particles->Stop();
        // The delay leaves particles already in the air time to fade after the emission stops.
        Destroy(flame, DyingSeconds);
    }
    _placedFire.clear();
    if (_audioPlayer) _audioPlayer->StopEmitterAudio();
}
