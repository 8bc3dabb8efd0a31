/*
 * Keeps small named values in three maps in memory and mirrors them to one JSON file. Open
 * replaces everything in memory with what the file holds, the setters and deletions change the
 * maps and mark them as changed, and Save writes only when that mark is set and a file is known.
 * Values set before Open are dropped by it, so it belongs before the first use.
 */
#include "engine/assets/Preferences.h"

#include "base/Files.h"
#include "base/JsonMapping.h"
#include "base/Log.h"
#include "engine/scene/FrameLoop.h"

#include <cmath>
#include <map>
#include <utility>

namespace Engine::Preferences {
namespace {

struct Values {
    DESCRIBED(Values)

    std::map<std::string, int, std::less<>> integers;
    /// Doubles, whose text form loses nothing of a float.
    std::map<std::string, double, std::less<>> floats;
    std::map<std::string, std::string, std::less<>> texts;
};

DESCRIBE(Values, FIELDS(integers, floats, texts))

struct State {
    std::filesystem::path file;
    Values values;
    bool changed = false;
};

// Never destroyed, so code that runs while the program's statics are torn down can still use it.
State& state = *new State;

ENGINE_ON_RESET([] { state = {}; })

template <class Map, class Value> Value Get(const Map& map, std::string_view key, Value fallback) {
    const auto entry = map.find(key);
    return entry == map.end() ? std::move(fallback) : static_cast<Value>(entry->second);
}

template <class Map, class Value> void Set(Map& map, std::string_view key, Value value) {
    // Erases the key from all three maps, which keeps it to one kind, lets emplace insert, and
    // marks the change: after SetInt("a", 1), SetText("a", "x") leaves only the text.
    Delete(key);
    map.emplace(key, value);
}

} // namespace

void Open(std::filesystem::path file) {
    state = {.file = std::move(file)};
    const auto text = Files::TryRead(state.file);
    if (!text) return;
    try {
        // Assigned only after the whole text has been read, so a damaged file leaves the values
        // empty.
        state.values = FromJson<Values>(Json::Parse(*text));
    } catch (const Error& error) {
        const std::string aside = state.file.string() + ".damaged";
        Log::Error("The preferences in {} are damaged ({}); they are kept as {}", state.file.string(), error.what(),
                   aside);
        std::error_code overwrittenByTheNextSave;
        std::filesystem::rename(state.file, aside, overwrittenByTheNextSave);
    }
}

void Save() {
    if (!state.changed || state.file.empty()) return;
    try {
        Files::WriteAtomically(state.file, ToJson(state.values).ToString(), Files::Access::OwnerOnly);
        // Reached only when the write succeeded; after a failure the mark stays and the next Save
        // tries again.
        state.changed = false;
    } catch (const Error& error) {
        Log::Error("The preferences were not saved. {}", error.what());
    }
}

bool Has(std::string_view key) {
    return state.values.integers.contains(key) || state.values.floats.contains(key) || state.values.texts.contains(key);
}

int GetInt(std::string_view key, int fallback) {
    return Get(state.values.integers, key, fallback);
}
float GetFloat(std::string_view key, float fallback) {
    return Get(state.values.floats, key, fallback);
}
std::string GetText(std::string_view key, std::string_view fallback) {
    return Get(state.values.texts, key, std::string(fallback));
}

void SetInt(std::string_view key, int value) {
    Set(state.values.integers, key, value);
}
void SetFloat(std::string_view key, float value) {
    Set(state.values.floats, key, value);
}
void SetText(std::string_view key, std::string_view value) {
    Set(state.values.texts, key, value);
}

void Delete(std::string_view key) {
    // Erasing by key needs a real string here, while find and contains take a view.
    const std::string name(key);
    state.values.integers.erase(name);
    state.values.floats.erase(name);
    state.values.texts.erase(name);
    state.changed = true;
}

void DeleteAll() {
    state.values = {};
    state.changed = true;
}

} // namespace Engine::Preferences
