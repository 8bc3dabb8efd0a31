#pragma once
#include "base/Event.h"
#include "engine/math/Curve.h"
#include "presentation/shell/PopupWindow.h"
#include "presentation/shell/UiTypes.h"

class GradientUIBar;

#include <memory>

namespace Clan {
struct ClanProfile;
struct Icon;
} // namespace Clan
namespace Engine {
class InputField;
class Slider;
} // namespace Engine
class ClanBadge;
class FlagData;
class SelectCountry;

/// A tile of a picture that can be chosen, such as a badge symbol.
class FlagComponentListItem final : public Engine::Component {
    ENGINE_COMPONENT(FlagComponentListItem)

public:
    Event<int> EventSelected;

    void SetUp(Ref<Engine::Sprite> picture, bool selected, Color tint, int index);
    void SetSelected(bool selected);
    /// Bound to the tile's button.
    void SelectItem();

private:
    Ref<Engine::Image> _selected, _resource;
    int _index = 0;
};

/// Chooses a badge's symbol, one to three colours on the badge gradient and their direction.
class CreateBadge final : public Engine::Component {
    ENGINE_COMPONENT(CreateBadge)

public:
    Event<std::shared_ptr<Clan::Icon>> EventIconSaved;
    Event<> EventBack;

    /// Edits that record in place; null edits a new random one.
    void SetUp(std::shared_ptr<Clan::Icon> icon);
    /// A new random badge; the editor keeps its own.
    std::shared_ptr<Clan::Icon> Randomize() const;
    const std::shared_ptr<Clan::Icon>& EditedIcon() const { return _icon; }

    void RandomizeButton();
    void IncreaseColors();
    void DecreaseColors();
    void ToggleOrientation();
    void Color1Changed(float position) { ColorChanged(0, position); }
    void Color2Changed(float position) { ColorChanged(1, position); }
    void Color3Changed(float position) { ColorChanged(2, position); }
    void SaveIcon();
    void BackToSettings();

    void OnEnabled() override;

private:
    void ColorChanged(size_t index, float position);
    void SelectSymbol(int index);
    void Refresh() { SetUp(_icon); }
    static void ButtonSound();

    std::vector<Ref<FlagComponentListItem>> _icons;
    Ref<ClanBadge> _badge;
    Ref<Engine::Label> _nColors;
    int _nColorsMax = 3, _nColorsMin = 1;
    Ref<Engine::Label> _orientationToggle;
    Ref<LocalizationKey> _horizontal, _vertical;
    Ref<GradientUIBar> _gradientBarColor1, _gradientBarColor2, _gradientBarColor3;
    std::vector<Ref<Engine::SceneObject>> _colors;
    std::vector<Ref<Engine::Slider>> _colorSliders;

    std::shared_ptr<Clan::Icon> _icon;
    bool _tilesReady = false;
};

/// Founds a clan or changes the settings of the player's own: name, description, type, minimum trophies, country and
/// badge. In edit mode it works on a copy, which reaches the clan's holders only once the server has accepted it.
class CreateClan final : public PopupWindow {
    ENGINE_COMPONENT(CreateClan)

public:
    /// Null prepares a new clan.
    void SetUp(const std::shared_ptr<Clan::ClanProfile>& clanProfile);
    const std::shared_ptr<Clan::ClanProfile>& EditedProfile() const { return _clanProfile; }

    void SetClanName(const std::string& text);
    void SetClanDescription(const std::string& text);
    void IncreaseClanType();
    void DecreaseClanType();
    void SetRequiredTrophies(int delta);
    void SetClanLocation(const std::string& code);
    void ChangeClanBadge();
    void BrowseCountries(bool show);
    void CreateClanButton();
    void UpdateClanButton();

    void OnStarted() override;
    void OnEnabled() override;

private:
    void ShowType();
    void ShowLocation();
    void ShowClanPanel(bool clan);
    void IconSaved(std::shared_ptr<Clan::Icon> icon);
    void CountrySelected(Ref<FlagData> country);
    Routine Create();
    Routine Update();
    static void ButtonSound();

    Ref<Engine::InputField> _nameInputField;
    Ref<Engine::SceneObject> _tooShortAlert;
    Ref<Engine::Label> _clanName;
    Ref<ClanBadge> _clanBadge;
    Ref<Engine::InputField> _description;
    Ref<Engine::Label> _clanType;
    Ref<LocalizationKey> _clanTypeOpen, _clanTypeClosed, _clanTypeInviteOnly;
    Ref<Engine::Label> _requiredTrophies, _location;
    Ref<Engine::SceneObject> _createClanButton, _updateClanButton;
    Ref<Engine::SceneObject> _createClanPanel, _createClanTop, _createBadgePanel, _createBadgeTop;
    Ref<CreateBadge> _createBadge;
    Ref<SelectCountry> _selectCountry;
    /// The heading over the settings: founding a clan or changing the own clan's.
    Ref<Engine::SceneObject> _createTitle, _editTitle;

    std::shared_ptr<Clan::ClanProfile> _clanProfile;
    /// In edit mode, the record that the clan page and the clan screen hold.
    std::shared_ptr<Clan::ClanProfile> _original;
    bool _busy = false;
};
