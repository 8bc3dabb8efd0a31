#pragma once
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/ui/Pointer.h"
#include "presentation/shell/UiTypes.h"

struct Gradient;

namespace Engine {
class GridLayout;
class TextureImage;
} // namespace Engine

/// Safe-area adjustments for phones with a notch. No device here has one, so they only look.
class IphoneXLayoutBase : public Engine::Component {
    ENGINE_COMPONENT(IphoneXLayoutBase)

public:
    static bool IsIphoneXFamily() { return false; }
};

enum class ScreenOrientation { Unknown, Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight };

/// Extra padding for one orientation.
struct NotchPadding {
    DESCRIBED(NotchPadding)
    ScreenOrientation _affectedOrientation = ScreenOrientation::Unknown;
    float _left = 0, _top = 0, _right = 0, _bottom = 0;
};

/// A rectangle moved for the orientation that the notch is in, and moved back.
class IphoneXOrientedLayout : public IphoneXLayoutBase {
    ENGINE_COMPONENT(IphoneXOrientedLayout)

public:
    virtual void OffsetOrientation(ScreenOrientation orientation) = 0;
    virtual void RollBackOffsetOrientation(ScreenOrientation orientation) = 0;
    void CheckOffset() const { (void)IsIphoneXFamily(); }

    void OnEnabled() override { CheckOffset(); }
    void OnFrame() override { CheckOffset(); }

protected:
    Ref<Engine::LayoutRect> _rectTransform;
    ScreenOrientation _currentOrientation = ScreenOrientation::Unknown;
};

class IphoneXpadding final : public IphoneXOrientedLayout {
    ENGINE_COMPONENT(IphoneXpadding)

public:
    using Padding = NotchPadding;

    void OffsetOrientation(ScreenOrientation orientation) override;
    void RollBackOffsetOrientation(ScreenOrientation orientation) override;
    void OnCreated() override;

private:
    std::vector<Padding> _paddings;
    float _initialLeft = 0, _initialTop = 0, _initialRight = 0, _initialBottom = 0;
};

class IphoneXscaling final : public IphoneXLayoutBase {
    ENGINE_COMPONENT(IphoneXscaling)

public:
    void CheckScale() const { (void)IsIphoneXFamily(); }
    void OnCreated() override;
    void OnEnabled() override { CheckScale(); }

private:
    Vector3 _offset;
    Ref<Engine::LayoutRect> _rectTransform;
};

class IphoneXspacing final : public IphoneXOrientedLayout {
    ENGINE_COMPONENT(IphoneXspacing)

public:
    void OffsetOrientation(ScreenOrientation orientation) override;
    void RollBackOffsetOrientation(ScreenOrientation orientation) override;
    void OnCreated() override;

private:
    ScreenOrientation _affectedOrientation = ScreenOrientation::Unknown;
    float _offset = 0, _initialX = 0;
};

/// Gives a grid as many columns, or rows, as its rectangle holds, whenever its size changes.
class DynamicGridSize final : public Engine::Component {
    ENGINE_COMPONENT(DynamicGridSize)

public:
    /// How many cells of that length, with that spacing after each, fit.
    static int CellsThatFit(float length, float cell, float spacing);
    void CalculateGridSize();

    void OnCreated() override;
    void OnStarted() override { CalculateGridSize(); }
    void OnLateFrame() override;

private:
    Ref<Engine::GridLayout> grid;
    Ref<Engine::LayoutRect> fitter;
    bool initialized = false;
    Vector2 _lastSize;
};

/// A sideways scroll view that settles on whole pages, each a direct child of its content.
class HorizontalScrollPaging final : public Engine::Component, public Engine::IDragHandler {
    ENGINE_COMPONENT(HorizontalScrollPaging)

public:
    static constexpr float SwipePixels = 70;
    static constexpr float GlideFactor = 0.1f;

    void SetupPages();
    void GoToPage(int pageIndex, bool lerp);
    void GoToPreviousPage() { GoToPage(_currentPageIndex - 1, true); }
    void GoToNextPage() { GoToPage(_currentPageIndex + 1, true); }
    float GetPageOffset(int pageIndex) const;
    int GetClosestPage() const;
    int CurrentPageIndex() const { return _currentPageIndex; }
    int TotalPages() const { return _totalPages; }

    void OnBeginDrag(const Engine::PointerEvent& event);
    void OnEndDrag(const Engine::PointerEvent& event);
    void OnDragBegan(const Engine::PointerEvent& event) override { OnBeginDrag(event); }
    void OnDrag(const Engine::PointerEvent&) override {}
    void OnDragEnded(const Engine::PointerEvent& event) override { OnEndDrag(event); }
    void OnFrame() override;

private:
    Ref<Engine::ScrollView> _scrollRect;
    Ref<Engine::SceneObject> _scrollContentTransform;
    Ref<Engine::LayoutRect> _scrollContentRectTransform;
    std::vector<Ref<Engine::LayoutRect>> _childRectTransforms;
    int _currentPageIndex = 0, _totalPages = 0;
    bool _lerping = false;
    float _lerpDestinationX = 0;
    bool _initialized = false;
    float _startDragX = 0;
};

/// Maps an image's place and size on the screen to the part of its texture it shows.
class UVImageScaler final : public Engine::Component {
    ENGINE_COMPONENT(UVImageScaler)

public:
    void SetUVRect();

private:
    Ref<Engine::Canvas> _canvas;
    Ref<Engine::TextureImage> _image;
};

/// A grid of decorations spread over the screen by the size of a tile.
class TileDecal final : public Engine::Component {
    ENGINE_COMPONENT(TileDecal)

public:
    void SetGrid();
    void OnStarted() override { SetGrid(); }

    int rows = 2, columns = 4;

private:
    Ref<Engine::Canvas> _canvas;
    Ref<Engine::Sprite> _tileImage;
    Ref<Engine::SceneObject> _decalObj;
    std::vector<Ref<Engine::SceneObject>> _decals;
};

/// One block of a gradient bar, blending from its left colour to its right.
class GradientBlock final : public Engine::Component {
    ENGINE_COMPONENT(GradientBlock)

public:
    void SetUp(Color left, Color right);

private:
    Ref<Engine::Image> _gradientEffect;
};

/// A colour gradient drawn as a row of blocks, one from each key to the next.
class GradientUIBar final : public Engine::Component {
    ENGINE_COMPONENT(GradientUIBar)

public:
    /// Replaces the blocks of an earlier gradient; the keys' times play no part.
    void SetUpGradient(const Gradient& gradient);
    int Blocks() const { return static_cast<int>(_blocks.size()); }

private:
    Ref<GradientBlock> _uiBlock;
    Ref<Engine::SceneObject> _content;
    std::vector<Ref<GradientBlock>> _blocks;
};
