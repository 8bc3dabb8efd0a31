/*
 * Notes from all probes gather in one list, which TakeNotes hands over and empties.
 */
#include "engine/scene/Probe.h"

#include "base/Fields.h"
#include "engine/scene/FrameLoop.h"

DESCRIBE(Probe, OPTIONAL(partner, fired), METHODS(Note, NoteNumber, Ring))

namespace {

std::string notes;

ENGINE_ON_RESET([] {
    notes.clear();
    Probe::on.clear();
})

} // namespace

std::string Probe::TakeNotes() {
    return std::exchange(notes, {});
}

void Probe::Note(const std::string& what) {
    const std::string note = Name() + "." + what;
    notes += (notes.empty() ? "" : " ") + note;
    // Extracted before it runs, so an action runs once and may set itself again.
    if (const auto action = on.extract(note)) action.mapped()(*this);
}
