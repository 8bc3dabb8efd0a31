#pragma once
#include "engine/scene/SceneObject.h"
#include "presentation/shell/UiTypes.h"

namespace Engine {
class Image;
}

/// What a group of tab buttons over the enumeration `T` reports to, found among the buttons' parents.
template <class T> class ITabListener {
public:
    virtual ~ITabListener() = default;
    virtual void SelectTab(T tab) = 0;
};

/// A tab's button. A tap tells the nearest listener on its object or among its parents, and plays the button sound;
/// being selected only changes its background colour.
class TabButtonBase : public Engine::Component {
    ENGINE_COMPONENT(TabButtonBase)

public:
    /// Bound to the button's click.
    void SetTab();
    virtual void Selected(bool selected);

protected:
    virtual void Notify() = 0;
    int CategoryNumber() const { return _category; }

private:
    int _category = 0;
    Ref<Engine::Image> _bg;
    Color _selectedColor = Color::White, _unselectedColor = Color::White;
};

template <class T> class TabButton : public TabButtonBase {
public:
    T Category() const { return static_cast<T>(CategoryNumber()); }

protected:
    void Notify() override {
        for (Ref<Engine::SceneObject> above = GetObject(); above; above = above->Parent())
            for (Engine::Component* component : above->ComponentList())
                if (auto* listener = dynamic_cast<ITabListener<T>*>(component)) return listener->SelectTab(Category());
    }
};
