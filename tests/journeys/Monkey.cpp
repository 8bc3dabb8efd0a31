// A player who taps, drags and types at random, through every menu and into matches. Nothing may fault, the client and
// the back end must never disagree about the player's data, and from every screen there is a way home.
//
// GRAVIK_MONKEY_SEED and GRAVIK_MONKEY_STEPS choose the run; the seed of a failing run is in the test's output.
#include "base/ScopeExit.h"
#include "base/Text.h"
#include "support/DrivenGame.h"
#include "support/MatchJourney.h"
#include "support/MenuJourney.h"
#include "support/TestBackend.h"

#include <fstream>
#include <iostream>
#include <random>

namespace {

constexpr int DefaultSteps = 120;
constexpr uint32_t DefaultSeed = 17;
/// A check that the way home is still there, every so many steps.
constexpr int StepsBetweenWaysHome = 40;
constexpr double MatchSeconds = 30;

uint32_t Option(const char* name, uint32_t fallback) {
    const char* value = std::getenv(name);
    return value && *value ? static_cast<uint32_t>(std::stoul(value)) : fallback;
}

/// Questions whose "yes" would end the run rather than test the game, in each language that the monkey may choose:
/// it always answers them "no".
const std::vector<std::string> RunEndingQuestions = {"Quit the game?",     "Sair do jogo?",     "Reset the account?",
                                                     "Redefinir a conta?", "Switching leaves*", "Trocar deixa*"};
/// What a player presses to leave a screen or a popup, in the order tried. By name, since the monkey may have changed
/// the language.
const std::vector<std::string> WaysOut = {"/TopBar/Back", "/*Close",           "/Deny",
                                          "/Ok",          "/GameRanking/Menu", "/ChestOpening/Content/Tap"};
/// Keys a player might press; the developer keys are left out, as no player has them.
const std::vector<Engine::Key> Keys = {
    Engine::Key::Escape,   Engine::Key::Return, Engine::Key::Space, Engine::Key::Tab,  Engine::Key::W,
    Engine::Key::A,        Engine::Key::S,      Engine::Key::D,     Engine::Key::R,    Engine::Key::Q,
    Engine::Key::E,        Engine::Key::G,      Engine::Key::X,     Engine::Key::T,    Engine::Key::Digit1,
    Engine::Key::Left,     Engine::Key::Right,  Engine::Key::Up,    Engine::Key::Down, Engine::Key::Backspace,
    Engine::Key::LeftShift};

class Monkey {
public:
    Monkey(DrivenGame& game, uint32_t seed) : _game(game), _chance(seed) {}

    void Step() {
        if (AnswerRunEndingQuestions()) return;
        const int roll = Between(0, 99);
        if (roll < 55)
            TapAControl();
        else if (roll < 70)
            _game.ClickAt(RandomPoint());
        else if (roll < 85)
            _game.Press(Keys[Between(0, static_cast<int>(Keys.size()) - 1)]);
        else if (roll < 93)
            _game.DragAt(RandomPoint(), Vector2(Between(-300, 300), Between(-200, 200)), 0.2);
        else
            _game.Type(Between(0, 1) ? "gg" : "Olá 1");
        _game.Play(Between(1, 10) / 10.0);
    }

    /// Leaves whatever is shown until the home screen is, as a player would: a match is played out, and otherwise
    /// the back key, or a button that closes or goes back, is pressed.
    void FindTheWayHome() {
        for (int attempt = 0; attempt < 40; ++attempt) {
            AnswerRunEndingQuestions();
            if (IsHome()) return;
            const std::string state = _game.Read<std::string>("AppStateManager.CurrentState");
            const bool playing = state == "Battle" && _game.Read<std::string>("MatchManager.State") != "Ended";
            if (playing || state == "Main" || _game.Shows("Connecting")) {
                _game.Play(5);
                continue;
            }
            if (attempt % 2 == 0) {
                _game.Press(Engine::Key::Escape);
                _game.Play(0.5);
                continue;
            }
            for (const std::string& way : WaysOut)
                if (_game.CanClick(way)) {
                    _game.Click(way);
                    break;
                }
            _game.Play(0.5);
        }
        _game.Fail("No way home from " + _game.Read<std::string>("AppStateManager.CurrentState"));
    }

    /// Half way, the monkey is sure to be in a match, whether or not it found the way there itself.
    void EnterAMatch() {
        FindTheWayHome();
        BattleFromHome(_game);
        Deploy(_game);
    }

private:
    int Between(int low, int high) { return std::uniform_int_distribution(low, high)(_chance); }

    Vector2 RandomPoint() {
        const Vector2 size = _game.ScreenCenter() * 2;
        return {static_cast<float>(Between(0, static_cast<int>(size.x) - 1)),
                static_cast<float>(Between(0, static_cast<int>(size.y) - 1))};
    }

    bool IsHome() {
        return _game.Read<std::string>("AppStateManager.CurrentState") == "Home" && _game.CanClick("/Home/Battle");
    }

    bool AnswerRunEndingQuestions() {
        for (const std::string& question : RunEndingQuestions)
            if (_game.Shows(question)) {
                if (_game.CanClick("/Deny"))
                    _game.Click("/Deny");
                else
                    _game.Press(Engine::Key::Escape);
                _game.Play(0.5);
                return true;
            }
        return false;
    }

    void TapAControl() {
        std::vector<DrivenGame::Found> controls;
        for (const char* kind : {"/Button", "/Toggle", "/Slider", "/InputField"})
            for (DrivenGame::Found& found : _game.FindAll(kind))
                if (found.visible && found.obstacle.empty() && found.screen) controls.push_back(std::move(found));
        if (controls.empty()) return _game.ClickAt(RandomPoint());
        _game.ClickAt(*controls[Between(0, static_cast<int>(controls.size()) - 1)].screen);
    }

    DrivenGame& _game;
    std::mt19937 _chance;
};

/// The client's log lines about requests that the back end refused.
std::string RefusedRequests() {
    std::string refused;
    std::ifstream log(ShotsFolder() / "client.log");
    for (std::string line; std::getline(log, line);)
        if (line.find("err code") != std::string::npos) refused += line + "\n";
    return refused;
}

} // namespace

TEST(Journey, Monkey) {
    const uint32_t seed = Option("GRAVIK_MONKEY_SEED", DefaultSeed);
    const int steps = static_cast<int>(Option("GRAVIK_MONKEY_STEPS", DefaultSteps));
    std::cout << "Monkey: seed " << seed << ", " << steps << " steps\n";
    // However the run fails, by a failed check or a thrown one, it ends with the line that plays it again.
    const ScopeExit replay{[&] {
        if (HasFailure() || std::uncaught_exceptions() > 0)
            std::cout << fmt::format("Monkey: to replay, GRAVIK_MONKEY_SEED={} GRAVIK_MONKEY_STEPS={} "
                                     "gravik-journeys --gtest_filter=Journey.Monkey\n",
                                     seed, steps);
    }};

    const QuickMatches quick(1, MatchSeconds);
    TestBackend backend(1);
    DrivenGame game({.backend = backend.PublicFolder(), .realTime = true});
    ReachHome(game, backend);
    backend.Admin("grant all hard 2000");
    backend.Admin("grant all soft 5000");
    backend.Admin("grant all chest/gold 2");
    game.Restart();
    WaitForHome(game);

    Monkey monkey(game, seed);
    for (int step = 1; step <= steps; ++step) {
        SCOPED_TRACE("step " + std::to_string(step) + " of seed " + std::to_string(seed));
        if (step == steps / 2) monkey.EnterAMatch();
        monkey.Step();
        if (step % StepsBetweenWaysHome == 0 || step == steps) {
            game.Screenshot("step-" + std::to_string(step));
            monkey.FindTheWayHome();
        }
    }
    // The client asked for nothing that the back end refused, which would mean that they disagree about the player's
    // data, and it never had to drop its login and log in again.
    EXPECT_EQ(RefusedRequests(), "");
    EXPECT_FALSE(game.Logged("Force disconnect")) << "the client logged in again";
    // What the client shows is what the back end holds.
    const std::string wallet = backend.Admin("wallet all");
    const auto amount = [&wallet](const std::string& currency) {
        return std::stoi(wallet.substr(wallet.find(currency + " ") + currency.size() + 1));
    };
    EXPECT_EQ(game.Read<int>("Boxes.SoftCurrency"), amount("soft")) << wallet;
    EXPECT_EQ(game.Read<int>("Boxes.HardCurrency"), amount("hard")) << wallet;
}
