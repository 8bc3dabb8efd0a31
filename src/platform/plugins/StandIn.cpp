/*
 * Keeps a registry of plug-in replacements by class name and runs the calls made to them. An
 * instance is created at its first lookup and dropped at an engine reset, while its registration
 * stays. A call is matched to a handler, added to a bounded history, and then run or made to throw
 * according to the mode. Messages back to the game go through a posted task that looks up the
 * scene object by name. State and journal are files in the user's data folder, and are skipped
 * while that folder is not in use.
 */
#include "platform/plugins/StandIn.h"

#include "base/Files.h"
#include "base/JsonMapping.h"
#include "base/Log.h"
#include "base/TypeInfo.h"
#include "engine/scene/Component.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/Scenes.h"
#include "engine/system/UserFolders.h"

#include <fstream>

namespace Platform {
namespace {

constexpr size_t KeptCalls = 512;
constexpr uintmax_t MaxJournalSize = 1 << 20;

struct Installed {
    std::unique_ptr<StandIn> (*create)();
    std::unique_ptr<StandIn> instance;
};

// A static inside the function is built at first use, so registrations that run during static
// initialisation find the map ready, whatever order the source files are initialised in.
std::map<std::string, Installed>& Device() {
    static std::map<std::string, Installed> classes;
    return classes;
}

// Only the instances go, so the next `Named` builds a new one with no calls and the default mode.
// References obtained before a reset must not be used after it.
ENGINE_ON_RESET([] {
    for (auto& [name, installed] : Device()) installed.instance.reset();
})

std::filesystem::path FileOf(const std::string& name) {
    return Engine::UserFolders::Data() / "plugins" / name;
}

// `Deliver` passes an untyped pointer to a `std::string`, so the parameter's recorded type has to
// be checked before the method is invoked.
bool TakesOneText(const MethodInfo& method) {
    return method.parameters.size() == 1 && *method.parameters.front().id == typeid(std::string*);
}

// The object is looked up on delivery, as it may have gone since the message was sent. The first
// component with a fitting method takes the message, and the others are not asked.
void Deliver(const std::string& objectName, const std::string& methodName, std::string text) {
    const Ref<Engine::SceneObject> object = Engine::Scenes::FindObject(objectName);
    if (!object) return Log::Warning("No object {} to receive the plug-in message {}", objectName, methodName);
    void* const arguments[] = {&text};
    for (const Ref<Engine::Component> component : object->GetComponents<Engine::Component>()) {
        if (!component) continue;
        for (const MethodInfo& method : component->Type().methods) {
            if (method.name == methodName && TakesOneText(method))
                return method.Invoke(component->Address(), arguments);
        }
    }
    Log::Warning("The object {} does not take the plug-in message {}", objectName, methodName);
}

} // namespace

StandIn& StandIn::Named(const std::string& className) {
    const auto entry = Device().find(className);
    if (entry == Device().end()) throw Error(ErrorKind::KeyNotFound, "No such plug-in class: " + className);
    Installed& installed = entry->second;
    if (!installed.instance) installed.instance = installed.create();
    return *installed.instance;
}

// The first registration of a name wins: `emplace` leaves an existing entry alone and the result
// is then false.
bool StandIn::Register(const char* className, std::unique_ptr<StandIn> (*create)()) {
    return Device().emplace(className, Installed{create}).second;
}

PluginValue StandIn::Invoke(const std::string& method, const Json& arguments) {
    const auto entry = _methods.find(method);
    if (entry == _methods.end()) throw Error(ErrorKind::KeyNotFound, fmt::format("{} has no method {}", _name, method));
    // Dropping the oldest call first keeps the history at 512 at most. A call that the `Fail` mode
    // refuses is still recorded, but one to an unknown method is not.
    if (_calls.size() == KeptCalls) _calls.pop_front();
    _calls.push_back({method, arguments});
    if (_mode == Mode::Fail) throw Error(fmt::format("{} failed in {}", _name, method));
    return entry->second(arguments);
}

void StandIn::SendMessage(const std::string& objectName, const std::string& method, const std::string& text) const {
    if (_mode != Mode::Silent) Engine::FrameLoop::Post([=] { Deliver(objectName, method, text); });
}

Json StandIn::LoadState() const {
    if (!Engine::UserFolders::InUse()) return {};
    return Json::TryParse(Files::TryRead(FileOf(_name + ".json")).value_or("")).value_or(Json());
}

// `value` may be partly filled when the reader throws, so a caller must discard it on false;
// `LoadStateInto` passes a copy for this reason.
bool StandIn::ReadState(const TypeInfo& type, void* value) const {
    const Json stored = LoadState();
    if (stored.IsNull()) return false;
    try {
        JsonReader().Read(type, value, stored);
        return true;
    } catch (const Error& error) {
        Log::Warning("The kept state of {} is damaged ({}); it starts afresh", _name, error.what());
        return false;
    }
}

void StandIn::SaveState(const Json& state) const {
    try {
        if (Engine::UserFolders::InUse()) Files::WriteAtomically(FileOf(_name + ".json"), state.ToString());
    } catch (const Error& error) {
        Log::Error("Cannot keep the state of {}: {}", _name, error.what());
    }
}

void StandIn::Journal(const Json& entry) const {
    if (!Engine::UserFolders::InUse()) return;
    const std::filesystem::path file = FileOf(_name + ".log");
    std::error_code error;
    create_directories(file.parent_path(), error);
    // For a missing file `file_size` returns the largest value and sets `error`, so the error has
    // to be tested after the size. The rename replaces the previous old journal, which leaves two
    // files at most.
    if (file_size(file, error) > MaxJournalSize && !error) rename(file, FileOf(_name + ".old.log"), error);
    std::ofstream(file, std::ios::app) << entry.ToString() << '\n';
}

} // namespace Platform
