#include "app/StartUp.h"

namespace StartUp {

void BeforeFirstScene() {
    // Core services

    // Platform services

    // Sound and picture
}

void AfterFirstScene() {
    // Core services

    // Platform services

    // Sound and picture
}

} // namespace StartUp
