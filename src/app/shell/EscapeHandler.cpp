/*
 * Checks for Escape on each frame and raises the bound event; quitting is a separate method that
 * content can bind.
 */
#include "app/shell/EscapeHandler.h"

#include "app/App.h"
#include "base/Fields.h"
#include "engine/input/Input.h"

DESCRIBE(EscapeHandler, FIELDS(_escapePressed), METHODS(QuitApplication))

void EscapeHandler::OnFrame() {
    if (Engine::Input::WasReleased(Engine::Key::Escape)) _escapePressed.Raise();
}

void EscapeHandler::QuitApplication() {
    App::Quit(true);
}
