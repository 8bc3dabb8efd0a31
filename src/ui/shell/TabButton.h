#pragma once
#include "engine/ui/Image.h"
#include "ui/shell/MenuSound.h"

/// What a tab bar over categories of type `T` does when one of its tabs is picked.
template <class T> class ITabListener {
public:
    virtual ~ITabListener() = default;
    virtual void SelectTab(T tab) = 0;
};

/// A tab of a bar over categories of type `T`: it tells the nearest listener above it, and colours its ground.
template <class T> class TabButton : public Engine::Component {
public:
    T Category() const { return _category; }

    virtual void SetTab() {
        for (Ref<Engine::SceneObject> object = GetObject(); object; object = object->Parent())
            for (const Ref<Engine::Component> component : object->template GetComponents<Engine::Component>())
                if (auto* listener = dynamic_cast<ITabListener<T>*>(component.operator->()))
                    return SelectAndSound(*listener);
        PlaySound();
    }
    virtual void Selected(bool selected) {
        if (_bg) _bg->SetColor(selected ? _selectedColor : _unselectedColor);
    }

protected:
    T _category{};
    Color _selectedColor = Color::White, _unselectedColor = Color::Grey;
    Ref<Engine::Image> _bg;

private:
    void SelectAndSound(ITabListener<T>& listener) {
        listener.SelectTab(_category);
        PlaySound();
    }
    static void PlaySound() { PlayMenuSound(&MenuAudioPlayer::ButtonGeneral); }
};
