#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/SceneEvent.h"

/// Notes each hook as "Name.Hook" in a shared list, and runs what a test put under that note.
class Probe final : public Engine::Component {
    ENGINE_COMPONENT(Probe)

public:
    static inline std::map<std::string, std::function<void(Probe&)>> on;

    /// The notes since the last call, joined by blanks.
    static std::string TakeNotes();
    void Note(const std::string& what);
    void NoteNumber(int number) { Note(std::to_string(number)); }
    void Ring() { Note("Ring"); }

    void OnCreated() override { Note("Created"); }
    void OnEnabled() override { Note("Enabled"); }
    void OnStarted() override { Note("Started"); }
    void OnDisabled() override { Note("Disabled"); }
    void OnDestroyed() override { Note("Destroyed"); }
    void OnQuitting() override { Note("Quitting"); }

    Ref<Probe> partner;
    SceneEvent<int> fired;
};
