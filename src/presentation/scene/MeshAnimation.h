#pragma once
#include "base/Enum.h"
#include "engine/math/Color.h"
#include "engine/scene/Component.h"

namespace Engine {
class Mesh;
}

/// Plays a flip-book of meshes of one shape, blending positions, normals and, if asked, colours between neighbours:
/// once, looped or back and forth, either way.
class MeshAnimation final : public Engine::Component {
    ENGINE_COMPONENT(MeshAnimation)

public:
    enum class Mode { Once = 0, Loop = 1, PingPong = 2 };

    /// Brings a pair of key frames into range for `mode` and `count` frames.
    static void AdjustFrames(Mode mode, int count, int& currentFrame, int& nextFrame);
    /// Moves `time` on by `frames` key frames in `direction`, and turns or stops at the ends as `mode` says.
    static void Advance(Mode mode, int count, float frames, float& time, int& direction);

    /// Before its first frame.
    void SetFrames(std::vector<Ref<Engine::Mesh>> frames) { _frames = std::move(frames); }
    void Play();
    void PlayReverse();
    float Time() const { return _time; }
    int Direction() const { return _playDirection; }
    int CurrentFrame() const { return currentFrame; }
    int NextFrame() const { return nextFrame; }
    Ref<Engine::Mesh> AnimatedMesh() const { return _animatedMesh; }

    void OnStarted() override;
    void OnFrame() override;

private:
    void Blend();

    float _framesPerSecond = 30;
    bool _playOnAwake = true;
    std::vector<Ref<Engine::Mesh>> _frames;
    bool _animateColors = false;
    Mode _mode = Mode::Loop;

    Ref<Engine::Mesh> _animatedMesh;
    float _time = 0;
    std::vector<std::vector<Vector3>> _vertexFrames, _normalFrames;
    std::vector<std::vector<Color>> _colorFrames;
    std::vector<Vector3> _currentVertexFrame, _currentNormalFrame;
    std::vector<Color> _currentColorFrame;
    int _playDirection = 0;
    int currentFrame = 0, nextFrame = 0;
};

ENUM_NAMES(MeshAnimation::Mode, Once, Loop, PingPong)
