#pragma once
#include "engine/math/Shapes.h"
#include "hud/KeptBounds.h"
#include "presentation/shell/UiTypes.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

class WorldToScreenHudItem;

/// Where one marker ends up this frame, in screen pixels.
struct MarkerPlacement {
    Rect bounds;
    /// From the camera: the nearer marker keeps its place.
    float depth = 0;
    /// Up the screen, from where its target puts it.
    float lift = 0;
    bool shown = true;
};

/// The panel of the HUD that world markers live in. Each frame it has them follow their targets, then keeps them
/// readable: a marker steps up or down clear of the nearer ones and of the moving parts of the HUD, and one that
/// would lie over a fixed bar of the HUD is not drawn.
class ScreenMarkerLayer final : public Engine::Component {
    ENGINE_COMPONENT(ScreenMarkerLayer)

public:
    static constexpr bool ForDrawing = true;
    /// After the views have moved their cameras, so that a marker is where its target is in the frame drawn.
    static constexpr bool LateFrameLast = true;

    /// Raised in its late frame before the markers are placed: the moment for what else follows the camera, and for
    /// what they step aside from, to take its place.
    Event<> Placing;

    /// Settles the markers nearest first. `keepClear` holds what no marker may cover, `avoid` what they step aside
    /// from; `gap` is the least room between two markers.
    static void Settle(std::span<MarkerPlacement> markers, std::span<const Rect> keepClear, std::span<const Rect> avoid,
                       float gap);

    /// The screen box around what an object draws: its own text or picture, which its children lie on, or else what
    /// its shown children draw. Nothing when it draws nothing.
    static std::optional<Rect> DrawnBounds(const Engine::SceneObject& object);
    /// The same, for a part that is shown: nothing while it or what holds it is inactive or faded out.
    static std::optional<Rect> ShownBounds(const Engine::SceneObject& object);
    /// Whether it is active, and neither it nor what holds it is faded out.
    static bool IsShown(const Engine::SceneObject& object);

    void OnLateFrame() override;

private:
    /// The first marker on each child, in the children's order.
    void ListMarkers();
    void CollectAreas();

    /// Fixed parts of the HUD: the score bar, the players along the top, the kill feed, the buttons.
    std::vector<Ref<Engine::SceneObject>> _keepClear;
    /// Parts of the HUD that move over the world, such as the objective's badge.
    std::vector<Ref<Engine::SceneObject>> _avoid;
    /// Layout units.
    float _gap = 4;

    std::vector<Ref<WorldToScreenHudItem>> _listed;
    uint32_t _listedVersion = ~uint32_t{0};
    std::vector<Ref<WorldToScreenHudItem>> _markers;
    std::vector<MarkerPlacement> _placements;
    std::vector<Rect> _keepClearAreas, _avoidAreas;
    KeptBounds _keptKeepClear, _keptAvoid;
};
