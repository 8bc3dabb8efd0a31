#pragma once
#include "engine/math/Color.h"
#include "engine/math/Curve.h"
#include "engine/math/Random.h"
#include "engine/scene/Component.h"

// Small components that animate one thing of their object by a fixed formula. Time is the scaled game time.

namespace Engine {
class Light;
class Material;
class ParticleSystem;
class Renderer;
class TextureImage;
} // namespace Engine

/// A floating object's wobble: sine waves on each axis, outward from a centre, and in its turn.
class Aerolito final : public Engine::Component {
    ENGINE_COMPONENT(Aerolito)

public:
    void OnStarted() override;
    void OnFrame() override;

private:
    Ref<Engine::SceneObject> target;
    bool randomizePhase = true;
    float XOscilationFrequency = 1, XOscilationAmplitude = 1, XOscilationPhase = 0;
    float YOscilationFrequency = 1, YOscilationAmplitude = 1, YOscilationPhase = 0;
    float ZOscilationFrequency = 1, ZOscilationAmplitude = 1, ZOscilationPhase = 0;
    float ROscilationFrequency = 1, ROscilationAmplitude = 1, ROscilationPhase = 0;
    Ref<Engine::SceneObject> radialCeenter;
    float XRotationFrequency = 1, XRotationAmplitude = 1, XRotationPhase = 0;
    float YRotationFrequency = 1, YRotationAmplitude = 1, YRotationPhase = 0;
    float ZRotationFrequency = 1, ZRotationAmplitude = 1, ZRotationPhase = 0;
    Engine::RandomGenerator _random;
};

/// Plays a sprite sheet on an interface picture, read in rows from the top.
class AnimateTileImage final : public Engine::Component {
    ENGINE_COMPONENT(AnimateTileImage)

public:
    /// The offset of frame `index` of a sheet.
    static Vector2 OffsetOf(int index, int columns, int rows);

    void OnStarted() override;
    void OnEnabled() override;

private:
    Routine UpdateTiling();

    int columns = 2, rows = 2;
    float framesPerSecond = 10;
    int index = 0;
    Ref<Engine::TextureImage> _renderer;
    Vector2 _offset;
    RoutineHandle updateRoutine;
};

/// Plays a sprite sheet on a renderer's shared material, read in rows from the bottom.
class AnimateTileTextureUV final : public Engine::Component {
    ENGINE_COMPONENT(AnimateTileTextureUV)

public:
    static Vector2 OffsetOf(int index, int columns, int rows);

    void OnStarted() override;

private:
    Routine UpdateTiling();

    int columns = 2, rows = 2;
    float framesPerSecond = 10;
    int index = 0;
    Ref<Engine::Renderer> _renderer;
    Vector2 _offset;
};

/// Scrolls its renderer's texture sideways, smoothly or in steps.
class AutoRotateUV final : public Engine::Component {
    ENGINE_COMPONENT(AutoRotateUV)

public:
    /// The offset shown for a scrolled distance: in steps when `step` is above 0, less one turn above 1, plus one
    /// below 0.
    static float AppliedOffset(float offset, float step);

    void OnStarted() override;
    void OnFrame() override;

private:
    float _scrollSpeed = 0.5f, _step = 0;
    Ref<Engine::Renderer> _rend;
    float _offset = 0;
};

/// Pulses the radius of its particle emitter's shape.
class CicleParticleEmitterRadius final : public Engine::Component {
    ENGINE_COMPONENT(CicleParticleEmitterRadius)

public:
    void OnStarted() override;
    void OnFrame() override;

private:
    static float Hermite(float t) { return 3 * t * t - 2 * t * t * t; }

    Ref<Engine::ParticleSystem> ps;
    float fromA = 0, toB = 0, _amplitude = 1, _speed = 1;
};

/// Fades a shared material's "_Color" from black to a glow whenever it is enabled.
class GlowMaterialAnimation final : public Engine::Component {
    ENGINE_COMPONENT(GlowMaterialAnimation)

public:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    Routine Animate();

    Ref<Engine::Material> _glowMaterial;
    Curve _glowAnimation = Curve::Linear();
    Color _glowColor{0.1254f, 0.4392f, 0.5019f, 1};
    float _glowTime = 0.5f;
    float elapsedTime = 0;
    RoutineHandle animationRoutine;
};

/// Jitters its object about where it started, in x and y.
class RandomPositionXY final : public Engine::Component {
    ENGINE_COMPONENT(RandomPositionXY)

public:
    void OnStarted() override;
    void OnFrame() override;

private:
    float _range = 0;
    Vector3 _startPos;
    Engine::RandomGenerator _random;
};

/// Blends its light, and the scene's ambient light, from start values towards targets after a wait.
class SmoothCopyLight final : public Engine::Component {
    ENGINE_COMPONENT(SmoothCopyLight)

public:
    void OnCreated() override;
    void OnEnabled() override;
    void OnFrame() override;
    void OnDisabled() override;

private:
    Routine WaitToStart();

    float _waitToStart = 0, _speed = 1;
    Color _targetAmbientColor, _startColor;
    bool _useBaseColorAsFinal = false;
    Color _targetColor;
    float _startIntensity = 0;
    bool _useBaseIntensityAsFinal = false;
    float _targetIntensity = 1;

    Ref<Engine::Light> _thisLight;
    float _time = 0;
    Quaternion _targetRotation;
    bool _start = false;
};
