/*
 * Supplies made-up content for a scene that tries out widgets, physics props and navigation. The
 * list pulls its rows from Showcase, which is its source: it asks for count, height and cell, and
 * the cell computes its texts from the index alone, so no row data is stored. The walker runs by
 * itself as an endless routine that plans a path, follows its corners and rests.
 */
#include "devtools/Showcase.h"

#include "base/Fields.h"
#include "engine/animation/Animator.h"
#include "engine/math/Random.h"
#include "engine/navigation/Navigation.h"
#include "engine/scene/Time.h"
#include "engine/ui/Label.h"
#include "presentation/shell/MenuDecorations.h"

using namespace Engine;

namespace {

constexpr float RowHeight = 72;
constexpr int TopScore = 5000;
// Chosen to strain a label: accents, several scripts, one written from right to left, text that
// looks like markup, and a name too long for its row.
constexpr std::array PlayerNames = {"Marlo",
                                    "João da Conceição",
                                    "Звезда",
                                    "星の旅人",
                                    "<b>no markup</b>",
                                    "صقر الليل",
                                    "A name that is a great deal too long for its row"};
constexpr int CratesInADrop = 6;
constexpr float RunSpeed = 4.5f;
constexpr float TurnRate = 12;
constexpr float RestSeconds = 0.6f;

} // namespace

DESCRIBE(ShowcaseRow, FIELDS(_place, _player, _score))
DESCRIBE(Showcase, FIELDS(_reports, _list, _row, _rowCount, _crate, _dropPoint, _focus, _focusSpots, _focused),
         METHODS(Report, ClearList, DropCrates, FocusNext, Unfocus))
DESCRIBE(ShowcaseWalker, FIELDS(_animator, _stops, _arrivals))

void ShowcaseRow::Show(int index) {
    // Index 0 shows place 1 with 5000 points, index 7 shows place 8 with 4993 and, as there are
    // seven names, the first name again.
    _place->SetText(std::to_string(index + 1));
    _player->SetText(PlayerNames.at(index % PlayerNames.size()));
    _score->SetText(std::to_string(TopScore - index));
}

float Showcase::GetCellViewSize(RecyclingList&, int) {
    return RowHeight;
}

Ref<ListCell> Showcase::GetCellView(RecyclingList& list, int dataIndex, int) {
    // The list may hand back a cell that showed another row before, so Show has to write all three
    // labels.
    const Ref<ShowcaseRow> row = list.TakeCell(_row);
    row->Show(dataIndex);
    return row;
}

void Showcase::Report(const std::string& text) {
    for (const Ref<Label> report : _reports) report->SetText("Heard: " + text);
}

void Showcase::FocusNext() {
    if (_focusSpots.empty()) return;
    // Starting from -1, the first call goes to spot 0; with three spots the order is 0, 1, 2, 0.
    // The cast keeps the sum signed, as the index can be negative.
    _focused = (_focused + 1) % static_cast<int>(_focusSpots.size());
    _focus->SetFocus(_focusSpots[_focused]->Position());
}

void Showcase::Unfocus() {
    // The index is kept, so the next FocusNext goes on to the following spot.
    _focus->Dismiss();
}

void Showcase::ClearList() {
    // Set before the reload, during which the list asks for the count again.
    _rowCount = 0;
    _list->Reload();
}

void Showcase::DropCrates() {
    // Clears the last drop first, so that crates do not pile up from press to press.
    _dropPoint->DestroyChildren();
    for (int i = 0; i < CratesInADrop; ++i) {
        // Only the sideways offset is random. The heights are fixed steps from 0 to 6.5 above the
        // drop point, which keeps the crates apart as they start to fall.
        const Vector3 position =
            _dropPoint->Position() + Random::InsideUnitSphere().WithY(static_cast<float>(i) * 1.3f);
        Instantiate(_crate, position, Quaternion::Euler(Random::InsideUnitSphere() * 90), _dropPoint);
    }
}

Routine ShowcaseWalker::Patrol() {
    while (true) {
        NavigationPath path;
        // The count of arrivals picks the stop and wraps round: with three stops, 4 arrivals lead
        // to index 1.
        Navigation::FindPath(GetObject().Position(), _stops.at(_arrivals % _stops.size()), path);
        _animator->SetFloat("Forward", 1);
        for (const Vector3 corner : path.corners) co_await RunTo(corner);
        _animator->SetFloat("Forward", 0);
        // A path that ends short of the stop does not count, so after the rest the walker plans
        // again for the same stop from where it got to.
        if (path.complete) ++_arrivals;
        // This wait is also what lets a frame pass when the path has no corners; without it the
        // endless loop would never give way.
        co_await Seconds{RestSeconds};
    }
}

Routine ShowcaseWalker::RunTo(Vector3 corner) {
    SceneObject& hero = GetObject();
    while (!hero.Position().IsNear(corner)) {
        // The height is taken out so that the hero turns but does not tilt on slopes.
        const Quaternion facing = Quaternion::LookRotation((corner - hero.Position()).WithY(0));
        // MoveTowards does not run past the corner, which lets the loop end. For a frame of 0.02
        // seconds the step is 0.09 and the turn covers 0.24 of the remaining angle.
        hero.SetPose(Vector3::MoveTowards(hero.Position(), corner, RunSpeed * Time::Delta()),
                     Quaternion::Lerp(hero.Rotation(), facing, TurnRate * Time::Delta()));
        co_await NextFrame{};
    }
}
