#pragma once
#include "engine/ui/CanvasWalk.h"
#include "engine/ui/PaintedGraphic.h"

namespace Engine {

/// One run of a graphic's quads as the painting handed it to its batch, with what chose the batch.
struct PaintedLook {
    PaintedRun run;
    Texture* texture = nullptr;
    Material* material = nullptr;
    /// The graphic, when it has a texture or a material of its own, which are read again before the run is handed
    /// on unwalked: its runs are never plain, so `texture` is its own or the atlas. Null for the atlas and the
    /// canvas's own material, which the painting's conditions and the graphic's changes cover.
    Graphic* ownLook = nullptr;
};

/// What a part of a canvas, an object and all below it, gave when it was last walked: the runs `[first, end)` of that
/// painting's looks. Read for every part that the walk meets, so it is small: the place that its parent passed on is
/// the parent's `PaintedPlace`.
struct PaintedPart {
    /// The period that the painting began (`SceneObject::BeginLookPeriod`); none where the part was not painted
    /// from what it is alone, as when a graphic in it is to be built again or a scale is still moving.
    uint32_t painting = 0;
    uint32_t first = 0, end = 0;
    /// Of those, the runs of graphics with a look of their own.
    uint32_t ownLooks = 0;
};

/// The place that an object of a canvas passed on to its children when it was last walked, in the period that the
/// painting began.
struct PaintedPlace {
    ElementPlace place;
    uint32_t painting = 0;
};

/// What each batch of a canvas's drawing was last filled with, so that a batch whose runs are all as they were is
/// left as it is, and what each part of the canvas gave, so that a part in which nothing changed is handed on as a
/// whole; a canvas in which nothing changed keeps its batches unwalked.
struct PaintedBatches {
    std::vector<std::vector<PaintedRun>> runs;
    /// The runs of the batch being filled; kept, so that painting allocates only as batches grow.
    std::vector<PaintedRun> filling;
    /// What the graphics were last painted for: pixels to the unit, the screen, whether the canvas is on the
    /// screen, the atlas's generation and the input device in use; and a number for it that no other canvas or
    /// painting shares.
    struct Conditions {
        float pixelsPerUnit = 0;
        Rect screen;
        bool onScreen = false;
        uint8_t device = 0;
        uint32_t atlasGeneration = 0;
        bool operator==(const Conditions&) const = default;
    };
    Conditions last;
    uint32_t conditions = 0;

    /// Every run of the latest painting in the order given, and those of the one before it.
    std::vector<PaintedLook> looks, lastLooks;
    /// One of each for each node of the canvas's walk plan, as made `planMakes` times.
    std::vector<PaintedPart> parts;
    std::vector<PaintedPlace> places;
    uint32_t planMakes = 0;
    /// The period that the latest painting began, and the conditions' number that it had.
    uint32_t painting = 0;
    uint32_t paintedConditions = 0;
    /// Where the latest painting found the canvas's root in its outermost canvas, and what it inherited there.
    ElementPlace place;
    /// Whether every graphic of the latest painting was painted from what it is alone, and how many of its looks are
    /// of graphics with a look of their own.
    bool settled = false;
    uint32_t ownLooks = 0;
};

} // namespace Engine
