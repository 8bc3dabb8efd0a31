/*
 * Passes each request through one shared Quitter, created on first use and kept, which has Android
 * move the task to the back.
 */
#include "app/shell/QuitUtil.h"

#include "core/services/AndroidUtils.h"
#include "engine/system/Application.h"

namespace Vexlo::AppQuitter {

void AndroidMoveTaskToBackQuitter::Quit() {
    // With true, Android moves the task even if this activity is not its root.
    AndroidUtils::Activity().Call("moveTaskToBack", true);
}

void EngineAppQuitter::Quit() {
    Engine::Application::Quit();
}

void Quitter::Quit() {
    if (!appQuitter) appQuitter = std::make_unique<AndroidMoveTaskToBackQuitter>();
    appQuitter->Quit();
}

namespace QuitUtil {
namespace {
std::unique_ptr<Quitter> quitter;
} // namespace

void Quit() {
    if (!quitter) quitter = std::make_unique<Quitter>();
    quitter->Quit();
}
} // namespace QuitUtil

} // namespace Vexlo::AppQuitter
