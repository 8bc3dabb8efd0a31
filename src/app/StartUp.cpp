#include "app/StartUp.h"

#include "core/MainThreadDispatcher.h"

namespace StartUp {

void BeforeFirstScene() {
    // Core services
    Vexlo::Modules::MainThreadDispatcher::Initialize();

    // Platform services

    // Sound and picture
}

void AfterFirstScene() {
    // Core services

    // Platform services

    // Sound and picture
}

} // namespace StartUp
