/*
 * Plays key-frame meshes by blending two neighbours into one mesh of its own. On start it copies
 * the positions, normals and, if asked, colours of the key frames into arrays, and gives the
 * renderer the new mesh. Each frame then writes the blend for the current time and moves the time
 * on. Time is counted in key frames, so its whole part picks the pair and its fraction the mix; a
 * direction of 0 means stopped.
 */
#include "presentation/scene/MeshAnimation.h"

#include "base/Fields.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Time.h"

#include <cmath>

using namespace Engine;

DESCRIBE(MeshAnimation, FIELDS(_framesPerSecond, _playOnAwake, _frames, _animateColors, _mode),
         METHODS(Play, PlayReverse))

void MeshAnimation::Play() {
    _time = 0;
    _playDirection = 1;
}

void MeshAnimation::PlayReverse() {
    _playDirection = -1;
    // The last key frame's own index: 9 for ten frames.
    _time = static_cast<float>(_frames.size()) - 1;
}

void MeshAnimation::OnStarted() {
    // Without a first frame no mesh is made, and OnFrame then does nothing, even after Play.
    if (_frames.empty() || !_frames[0]) return;
    if (_playOnAwake) _playDirection = 1;
    _animatedMesh = CreateAsset<Mesh>();
    _animatedMesh->SetName("AnimatedMesh");
    // The first frame supplies everything that is not blended, such as the indices; Blend later
    // overwrites only positions, normals and perhaps colours.
    _animatedMesh->SetData(_frames[0]->Data());
    for (const Ref<Mesh> frame : _frames) {
        std::vector<Vector3> positions, normals;
        std::vector<Color> colors;
        for (const Vertex& vertex : frame->Data().vertices) {
            positions.push_back(vertex.position);
            normals.push_back(vertex.normal);
            if (_animateColors) colors.push_back(Color::Unpacked(vertex.color));
        }
        _vertexFrames.push_back(std::move(positions));
        _normalFrames.push_back(std::move(normals));
        if (_animateColors) _colorFrames.push_back(std::move(colors));
    }
    // Blend writes these buffers by index, so they need their full size beforehand.
    const std::size_t count = _animatedMesh->Data().vertices.size();
    _currentVertexFrame.resize(count), _currentNormalFrame.resize(count), _currentColorFrame.resize(count);
    if (const Ref<MeshRenderer> holder = GetComponent<MeshRenderer>()) holder->SetMesh(_animatedMesh);
}

void MeshAnimation::AdjustFrames(Mode mode, int count, int& current, int& next) {
    switch (mode) {
    case Mode::Loop:
        // Tests next, not current, because next passes the end first: of ten frames, the pair 9
        // and 10 becomes 9 and 0, which blends the last frame into the first.
        if (next >= count) current %= count;
        if (next >= count) next %= count;
        if (current < 0) current = count - 1;
        if (next < 0) next = count - 1;
        break;
    case Mode::PingPong:
        // Reflected at the first frame, which is all there is of a single key frame.
        current = std::min(current, count - 1), next = std::min(next, count - 1);
        if (current < 0) current = std::min(1, count - 1);
        if (next < 0) next = std::min(1, count - 1);
        break;
    case Mode::Once:
        // From the last frame on there is nothing further to blend with.
        current = std::clamp(current, 0, count - 1), next = std::clamp(next, 0, count - 1);
        break;
    }
}

void MeshAnimation::OnFrame() {
    if (_playDirection == 0 || !_animatedMesh) return;
    // Blending before advancing shows the starting pose after Play or PlayReverse before time
    // moves on.
    Blend();
    Advance(_mode, static_cast<int>(_frames.size()), Engine::Time::Delta() * _framesPerSecond, _time, _playDirection);
}

void MeshAnimation::Blend() {
    const int count = static_cast<int>(_frames.size());
    currentFrame = static_cast<int>(_time);
    nextFrame = currentFrame + 1;
    AdjustFrames(_mode, count, currentFrame, nextFrame);
    // Clamped because time may lie outside the key frames. At -0.3 the cast gives frame 0 and the
    // mix is held at 0, so the first frame shows unchanged.
    const float f = std::clamp(_time - static_cast<float>(currentFrame), 0.0f, 1.0f);

    MeshData& data = _animatedMesh->Edit();
    // The current frame's size bounds the loop and the next frame is read with the same indices,
    // so the key frames need matching vertex counts.
    const std::size_t vertices = std::min(data.vertices.size(), _vertexFrames[currentFrame].size());
    for (std::size_t i = 0; i < vertices; ++i) {
        _currentVertexFrame[i] = Vector3::Lerp(_vertexFrames[currentFrame][i], _vertexFrames[nextFrame][i], f);
        _currentNormalFrame[i] = Vector3::Lerp(_normalFrames[currentFrame][i], _normalFrames[nextFrame][i], f);
        data.vertices[i].position = _currentVertexFrame[i];
        data.vertices[i].normal = _currentNormalFrame[i];
        if (!_animateColors) continue;
        _currentColorFrame[i] = Color::LerpUnclamped(_colorFrames[currentFrame][i], _colorFrames[nextFrame][i], f);
        data.vertices[i].color = _currentColorFrame[i].Packed();
    }
}

void MeshAnimation::Advance(Mode mode, int count, float frames, float& time, int& direction) {
    const float last = static_cast<float>(count) - 1;
    time += frames * static_cast<float>(direction);
    switch (mode) {
    case Mode::Once:
        if (time > last || time < 0) direction = 0;
        break;
    // Only the direction turns; time stays past the end for the moment. At 2.3 of three frames the
    // pair becomes 2 and 2, so the last frame holds until time is back below 2.
    case Mode::PingPong:
        // Towards the inside whatever the direction was, so that a long frame cannot leave it stuck at an end.
        if (time > last)
            direction = -1;
        else if (time < 0)
            direction = 1;
        break;
    case Mode::Loop:
        // A turn is count long, not count - 1, as the way from the last frame back to the first is
        // played too. Of ten frames, 10.2 going forward becomes 0.2, and -0.3 going backward
        // becomes 9.7.
        if (time > static_cast<float>(count) || time < 0) time -= static_cast<float>(direction * count);
        break;
    }
}
