#pragma once
#include <memory>

/// Leaving the game as a phone does: it goes to the background, and resumes when the player returns.
namespace Vexlo::AppQuitter {

/// One way of leaving the game.
class IAppQuitter {
public:
    virtual ~IAppQuitter() = default;
    virtual void Quit() = 0;
};

/// Sends the application's task to the back; the game keeps running there.
class AndroidMoveTaskToBackQuitter final : public IAppQuitter {
public:
    void Quit() override;
};

/// Ends the application.
class EngineAppQuitter final : public IAppQuitter {
public:
    void Quit() override;
};

class Quitter {
public:
    using IAppQuitter = AppQuitter::IAppQuitter;
    using AndroidMoveTaskToBackQuitter = AppQuitter::AndroidMoveTaskToBackQuitter;
    using EngineAppQuitter = AppQuitter::EngineAppQuitter;

    /// Always moves the task to the back.
    void Quit();

private:
    std::unique_ptr<IAppQuitter> appQuitter;
};

namespace QuitUtil {
void Quit();
} // namespace QuitUtil

} // namespace Vexlo::AppQuitter
