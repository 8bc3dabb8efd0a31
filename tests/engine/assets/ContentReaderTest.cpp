/*
 * Loads the same small content twice, once drawing and once not, and checks which references of a
 * component get filled in. The marking in the component's description decides that, not the
 * content.
 */
#include "base/Fields.h"
#include "base/ScopeExit.h"
#include "engine/assets/Resources.h"
#include "engine/render/RenderDevice.h"
#include "engine/scene/Component.h"
#include "support/EngineTest.h"

using namespace Engine;

namespace {

/// A model that only a menu shows, beside rules that a match server plays by.
class ShowCase final : public Component {
    ENGINE_COMPONENT(ShowCase)

public:
    Ref<SceneObject> model, rules;
};

DESCRIBE(ShowCase, OPTIONAL(model, rules), MARKED("ForDrawing", model))

} // namespace

TEST(ContentReader, AProgramThatNeverDrawsReadsNothingMarkedForDrawing) {
    // The switch is shared by the whole process, so it is put back even if a load throws.
    const ScopeExit drawing{[] { RenderDevice::NeverDraw(false); }};
    for (const bool neverDraws : {false, true}) {
        SCOPED_TRACE(neverDraws ? "never drawing" : "drawing");
        RenderDevice::NeverDraw(neverDraws);
        UseContent({{"crate.yaml", "{name: Crate}"},
                    {"rules.yaml", "{name: Rules}"},
                    {"case.yaml", "{name: Case, ShowCase: {model: crate, rules: rules}}"}});
        const Ref<ShowCase> showCase = Resources::Load<ShowCase>("case");
        // The model follows the switch, while the unmarked rules load both times.
        EXPECT_EQ(static_cast<bool>(showCase->model), !neverDraws);
        EXPECT_TRUE(showCase->rules);
    }
}
