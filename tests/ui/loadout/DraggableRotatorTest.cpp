/*
 * Spawns a rotator, writes its tuning fields by name, and toggles it off and on so that it is
 * enabled with those values in place. It then steps frames and checks the angle it reaches, with
 * springs and without.
 */
#include "ui/loadout/DraggableRotator.h"
#include "base/Fields.h"
#include "support/EngineTest.h"

namespace {

// FindField's result is used unchecked and written as a float, so the name must be that of an
// existing float field.
void Set(DraggableRotator& rotator, const char* field, float value) {
    *static_cast<float*>(rotator.Type().FindField(field)->In(rotator.Address())) = value;
}

} // namespace

TEST(DraggableRotator, ALetGoModelSwingsBackToRestTheShortWay) {
    const Ref<DraggableRotator> rotator = Spawn<DraggableRotator>();
    Set(*rotator, "resetAngleIntensity", 4);
    Set(*rotator, "resetAngleDamp", 4);
    Set(*rotator, "targetAngle", 170);
    Set(*rotator, "initialAngle", -170);
    rotator->SetEnabled(false);
    rotator->SetEnabled(true);
    StepFrames();
    // From -170 to 170 is 20 degrees through 180 but 340 through 0.
    for (int frame = 0; frame < 150; ++frame) {
        StepFrames();
        // Through 180, never back through 0.
        ASSERT_GT(std::abs(rotator->Angle()), 90) << "frame " << frame;
    }
    EXPECT_NEAR(rotator->Angle(), 170, 2);
}

TEST(DraggableRotator, WithoutSpringsItKeepsItsSpeed) {
    const Ref<DraggableRotator> rotator = Spawn<DraggableRotator>();
    Set(*rotator, "targetSpeed", 30);
    rotator->SetEnabled(false);
    rotator->SetEnabled(true);
    StepSeconds(1);
    EXPECT_FLOAT_EQ(rotator->RotationSpeed(), 30);
    // The remainder drops whole turns, so an angle of 390 would pass as 30.
    EXPECT_NEAR(std::remainder(rotator->Angle() - 30, 360.0f), 0, 3);
}
