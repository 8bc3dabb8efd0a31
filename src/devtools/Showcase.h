#pragma once
#include "engine/ui/RecyclingList.h"

namespace Engine {
class Animator;
class Label;
} // namespace Engine
class UIFocus;

// The parts of the developer scene "Showcase", which shows what the engine and the shared widgets can do.

class ShowcaseRow final : public Engine::ListCell {
    ENGINE_COMPONENT(ShowcaseRow)

public:
    void Show(int index);

private:
    Ref<Engine::Label> _place;
    Ref<Engine::Label> _player;
    Ref<Engine::Label> _score;
};

/// Feeds the list, drops the crates, writes down what the controls report and moves the focus marker from spot to spot.
class Showcase final : public Engine::Component, public Engine::IListSource {
    ENGINE_COMPONENT(Showcase)

public:
    void OnStarted() override { _list->SetSource(this); }

    int GetNumberOfCells(Engine::RecyclingList&) override { return _rowCount; }
    float GetCellViewSize(Engine::RecyclingList&, int) override;
    Ref<Engine::ListCell> GetCellView(Engine::RecyclingList& list, int dataIndex, int cellIndex) override;

private:
    void Report(const std::string& text);
    void ClearList();
    void DropCrates();
    void FocusNext();
    void Unfocus();

    std::vector<Ref<Engine::Label>> _reports;
    Ref<Engine::RecyclingList> _list;
    Ref<ShowcaseRow> _row;
    int _rowCount = 0;
    Ref<Engine::SceneObject> _crate;
    Ref<Engine::SceneObject> _dropPoint;
    Ref<UIFocus> _focus;
    std::vector<Ref<Engine::SceneObject>> _focusSpots;
    int _focused = -1;
};

/// Runs from stop to stop along navigation paths, for ever.
class ShowcaseWalker final : public Engine::Component {
    ENGINE_COMPONENT(ShowcaseWalker)

public:
    void OnStarted() override { StartRoutine(Patrol()); }

private:
    Routine Patrol();
    Routine RunTo(Vector3 corner);

    Ref<Engine::Animator> _animator;
    std::vector<Vector3> _stops;
    int _arrivals = 0;
};
