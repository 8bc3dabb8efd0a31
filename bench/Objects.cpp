/*
 * Times a frame step over 10,000 ticking objects and then the copying of a tree of 50, resetting
 * the world before each measurement and giving each half of the requested seconds.
 */
#include "base/Fields.h"
#include "bench/Benchmark.h"
#include "engine/scene/Component.h"
#include "engine/scene/FrameLoop.h"

namespace {

using namespace Engine;

constexpr int SteppedComponents = 10'000;
constexpr int CopiedObjects = 50;

class Ticker final : public Component {
    ENGINE_COMPONENT(Ticker)

public:
    void OnFrame() override { _total += _rate; }

    Ref<SceneObject> neighbour;

private:
    float _rate = 1, _total = 0;
    std::string _caption = "Ticker";
};

DESCRIBE(Ticker, FIELDS(neighbour, _rate, _caption))

void StepFrame() {
    FrameLoop::Step(1.0 / 60);
}

Figures MeasureObjects(double seconds) {
    World::Reset();
    for (int i = 0; i < SteppedComponents; ++i) SceneObject::Create()->AddComponent<Ticker>();
    const double frame = MedianMilliseconds(seconds / 2, StepFrame);

    World::Reset();
    std::vector<Ref<SceneObject>> tree{SceneObject::Create("Root")};
    // A parent takes up to three children: parts 1 to 3 hang under the root, 4 to 6 under part 1,
    // and part 49 under part 16.
    for (int i = 1; i < CopiedObjects; ++i) tree.push_back(SceneObject::Create("Part", tree[(i - 1) / 3]));
    // These references point inside the tree that is copied, and the last object refers to itself.
    for (const Ref<SceneObject> object : tree) object->AddComponent<Ticker>()->neighbour = tree.back();
    Ref<SceneObject> copy;
    const double copying = MedianMilliseconds(
        seconds / 2, [&] { copy = Instantiate(tree.front()); },
        [&] {
            Destroy(copy);
            StepFrame();
        });
    return {{"frame_ms", frame}, {"copy_ms", copying}};
}

BENCHMARK("objects", MeasureObjects);

} // namespace
