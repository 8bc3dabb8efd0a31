/*
 * Turns an object at a speed scaled by the frame time, between a start that stores its rotation
 * and a stop that puts it back.
 */
#include "presentation/effects/SimpleRotator.h"

#include "base/Fields.h"
#include "engine/scene/Time.h"

DESCRIBE(SimpleRotator, FIELDS(_axis, _rotationSpeed), METHODS(Start, Stop))

void SimpleRotator::Start() {
    // A repeated start must not store a rotation that is already turned.
    if (!std::exchange(_running, true)) _orignalRotation = GetObject().LocalRotation();
}

void SimpleRotator::Stop() {
    if (std::exchange(_running, false)) GetObject().SetLocalRotation(_orignalRotation);
}

void SimpleRotator::OnFrame() {
    if (_running) GetObject().Rotate(_axis, _rotationSpeed * Engine::Time::Delta());
}
