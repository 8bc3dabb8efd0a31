/*
 * Runs the popup in which a clan is founded or edited, together with the badge editor inside it.
 * CreateClan::SetUp puts a working profile in _clanProfile, the setters change it and repaint
 * their own label, and one of two routines sends it to the server. The badge takes a detour:
 * ChangeClanBadge hands the profile's icon to CreateBadge, whose SaveIcon raises an event that
 * brings an icon back to IconSaved. Symbol tiles report their index to the editor in the same way.
 * SetUp has to run before the buttons are used, since handlers such as IncreaseClanType
 * dereference _clanProfile directly.
 */
#include "social/clans/CreateClan.h"

#include "app/App.h"
#include "base/Log.h"
#include "base/ScopeExit.h"
#include "core/services/Region.h"
#include "data/GameData.h"
#include "data/user/PrivateProfile.h"
#include "engine/math/Random.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "presentation/audio/MenuAudioPlayer.h"
#include "presentation/shell/ClanBadge.h"
#include "presentation/shell/LayoutHelpers.h"
#include "presentation/shell/PopupManager.h"
#include "presentation/shell/UiKit.h"
#include "server/api/ClanRecords.h"
#include "server/api/MetagameHandlerClient.h"
#include "social/clans/SelectCountry.h"

using namespace Engine;
using Clan::ClanType;

DESCRIBE(FlagComponentListItem, FIELDS(_selected, _resource), METHODS(SelectItem))
DESCRIBE(CreateBadge,
         FIELDS(_icons, _badge, _nColors, _nColorsMax, _nColorsMin, _orientationToggle, _horizontal, _vertical,
                _gradientBarColor1, _gradientBarColor2, _gradientBarColor3, _colors, _colorSliders),
         METHODS(RandomizeButton, IncreaseColors, DecreaseColors, ToggleOrientation, Color1Changed, Color2Changed,
                 Color3Changed, SaveIcon, BackToSettings))
DESCRIBE(CreateClan,
         FIELDS(_nameInputField, _tooShortAlert, _clanName, _clanBadge, _description, _clanType, _clanTypeOpen,
                _clanTypeClosed, _clanTypeInviteOnly, _requiredTrophies, _location, _createClanButton,
                _updateClanButton, _createClanPanel, _createClanTop, _createBadgePanel, _createBadgeTop, _createBadge,
                _selectCountry),
         OPTIONAL(_createTitle, _editTitle),
         METHODS(SetClanName, SetClanDescription, IncreaseClanType, DecreaseClanType, SetRequiredTrophies,
                 SetClanLocation, ChangeClanBadge, BrowseCountries, CreateClanButton, UpdateClanButton))

namespace {

// Tested in SetClanName, where it only raises the alert, and in CreateClanButton, where it refuses
// the name: "ab" is turned down, "abc" passes.
constexpr int MinNameLength = 3;
constexpr int MaxRequiredTrophies = 6000;

void PlayButtonSound() {
    if (MenuAudioPlayer::IsValid()) MenuAudioPlayer::Instance()->ButtonGeneral();
}

/// A copy that shares nothing with the original, so that editing it changes nobody else's record.
std::shared_ptr<Clan::ClanProfile> DeepCopy(const Clan::ClanProfile& profile) {
    // Copying the profile duplicates only the pointer to the badge, so the icon needs a copy of
    // its own; a profile without a badge keeps null.
    auto copy = std::make_shared<Clan::ClanProfile>(profile);
    if (profile.metadata.badge) copy->metadata.badge = std::make_shared<Clan::Icon>(*profile.metadata.badge);
    return copy;
}

ClanType Next(ClanType type) {
    switch (type) {
    case ClanType::Open: return ClanType::Closed;
    case ClanType::Closed: return ClanType::InviteOnly;
    case ClanType::InviteOnly: return ClanType::Open;
    }
    return ClanType::Open;
}

ClanType Previous(ClanType type) {
    // In a ring of three, two steps forward equal one step back: from Open over Closed to
    // InviteOnly. With a fourth type this would no longer hold.
    return Next(Next(type));
}

std::string CountryName(const std::string& code) {
    // The code must match exactly, upper and lower case included. An unknown code gives an empty
    // text, which blanks the location label.
    for (const Ref<FlagData>& country : App::GetGameData().Countries())
        if (country && country->Code() == code) return Text::ToUpper(country->DisplayName());
    return "";
}

} // namespace

// ---- Symbol tiles and gradient bars ----

void FlagComponentListItem::SetUp(Ref<Sprite> picture, bool selected, Color tint, int index) {
    SetShown(_selected, selected);
    _resource->SetSprite(picture);
    _resource->SetColor(tint);
    _index = index;
}

void FlagComponentListItem::SetSelected(bool selected) {
    SetShown(_selected, selected);
}

void FlagComponentListItem::SelectItem() {
    // The tile does not mark itself: the listener stores the index and repaints the whole set, so
    // the previous choice loses its mark.
    EventSelected.Raise(_index);
    PlayButtonSound();
}

// ---- The badge editor ----

void CreateBadge::ButtonSound() {
    PlayButtonSound();
}

std::shared_ptr<Clan::Icon> CreateBadge::Randomize() const {
    const int symbols = static_cast<int>(App::GetGameData().ClanBadgeIconSprites().size());
    auto icon = std::make_shared<Clan::Icon>();
    // The upper bound is at least 1, so an empty symbol list still gives a usable range and symbol
    // 0.
    icon->icon = Random::Range(0, std::max(symbols, 1));
    // The + 1 makes the maximum itself reachable: with the defaults 1 and 3 the call is Range(1,
    // 4), which gives 1, 2 or 3.
    const int colors = Random::Range(_nColorsMin, _nColorsMax + 1);
    for (int index = 0; index < colors; ++index) icon->colors.push_back(Random::Value());
    icon->isHorizontal = Random::Value() >= 0.5f;
    Log::Info("Randomize {} {}", icon->icon, colors);
    return icon;
}

void CreateBadge::OnEnabled() {
    if (!_icon) _icon = Randomize();
    // An icon can arrive without colours. It gets random ones in the record itself, because with
    // none there would be no slider to move.
    if (_icon->colors.empty()) {
        const int colors = Random::Range(_nColorsMin, _nColorsMax + 1);
        for (int index = 0; index < colors; ++index) _icon->colors.push_back(Random::Value());
    }
    const auto& symbols = App::GetGameData().ClanBadgeIconSprites();
    // Tiles without a symbol are hidden: with 20 tiles and 18 symbols, tiles 18 and 19 disappear.
    // The tile's index doubles as the symbol number stored in the icon.
    for (size_t index = 0; index < _icons.size(); ++index) {
        const Ref<FlagComponentListItem> tile = _icons[index];
        SetShown(tile, index < symbols.size());
        if (index >= symbols.size()) continue;
        tile->SetUp(symbols[index], static_cast<int>(index) == _icon->icon, Color::White, static_cast<int>(index));
        tile->EventSelected.AddOnce(this, &CreateBadge::SelectSymbol);
    }
    for (const Ref<GradientUIBar> bar : {_gradientBarColor1, _gradientBarColor2, _gradientBarColor3})
        if (bar && _badge) bar->SetUpGradient(_badge->ColorGradient());
    Refresh();
}

void CreateBadge::SetUp(std::shared_ptr<Clan::Icon> icon) {
    // The parameter is taken by value, so Refresh can pass _icon itself: the argument holds its
    // own reference while _icon is reassigned.
    _icon = icon ? std::move(icon) : Randomize();
    const size_t count = _icon->colors.size();
    SetNumber(_nColors, static_cast<int>(count));
    for (size_t index = 0; index < _colors.size(); ++index) {
        SetShown(_colors[index], index < count);
        // Set quietly: a slider's change handler would write the position back.
        if (index < count && index < _colorSliders.size()) _colorSliders[index]->SetValueSilently(_icon->colors[index]);
    }
    const Ref<LocalizationKey> orientation = _icon->isHorizontal ? _horizontal : _vertical;
    SetText(_orientationToggle, orientation ? orientation->GetLocalized() : "");
    if (_badge) _badge->Setup(_icon);
    // All marks are cleared before one is set, so the earlier choice cannot stay lit. A symbol
    // number without a tile, negative or too large, marks nothing.
    for (const Ref<FlagComponentListItem> tile : _icons) tile->SetSelected(false);
    if (_icon->icon >= 0 && _icon->icon < std::ssize(_icons)) _icons[_icon->icon]->SetSelected(true);
}

void CreateBadge::SelectSymbol(int index) {
    _icon->icon = index;
    Refresh();
}

void CreateBadge::RandomizeButton() {
    ButtonSound();
    // A new record replaces the one being edited, so this result reaches the clan profile only
    // through SaveIcon.
    _icon = Randomize();
    Refresh();
}

void CreateBadge::IncreaseColors() {
    ButtonSound();
    // Colours are added and removed at the end, so the remaining ones keep their sliders. At the
    // maximum only the sound and a repaint happen.
    if (std::ssize(_icon->colors) < _nColorsMax) _icon->colors.push_back(Random::Value());
    Refresh();
}

void CreateBadge::DecreaseColors() {
    ButtonSound();
    if (std::ssize(_icon->colors) > _nColorsMin) _icon->colors.pop_back();
    Refresh();
}

void CreateBadge::ToggleOrientation() {
    ButtonSound();
    _icon->isHorizontal = !_icon->isHorizontal;
    Refresh();
}

void CreateBadge::ColorChanged(size_t index, float position) {
    // A slider may report before there is an icon, or for a colour not in use: with two colours,
    // index 2 is dropped.
    if (!_icon || index >= _icon->colors.size()) return;
    _icon->colors[index] = position;
    // Only the preview is repainted; a full Refresh would also set the sliders again, including
    // the one being moved.
    if (_badge) _badge->Setup(_icon);
}

void CreateBadge::SaveIcon() {
    ButtonSound();
    // The listener receives the editor's own record, not a copy, so both share it from then on.
    EventIconSaved.Raise(_icon);
}

void CreateBadge::BackToSettings() {
    EventBack.Raise();
}

// ---- The popup ----

void CreateClan::ButtonSound() {
    PlayButtonSound();
}

void CreateClan::OnStarted() {
    _createBadge->EventBack.Add(this, [this] { ShowClanPanel(true); });
    _createBadge->EventIconSaved.Add(this, &CreateClan::IconSaved);
    _selectCountry->EventFlagSelected.Add(this, &CreateClan::CountrySelected);
}

void CreateClan::OnEnabled() {
    // The parts stay hidden until SetUp shows the right pair at its end. Enabling the popup after
    // SetUp would hide them again.
    for (const Ref<SceneObject>& part : {_createClanPanel, _createClanTop, _createBadgePanel, _createBadgeTop})
        SetShown(part, false);
}

void CreateClan::SetUp(const std::shared_ptr<Clan::ClanProfile>& clanProfile) {
    // Kept beside the working copy because Update writes the accepted settings back through it;
    // null for a new clan.
    _original = clanProfile;
    const bool editing = clanProfile != nullptr;
    if (editing) {
        _clanProfile = DeepCopy(*clanProfile);
    } else {
        _clanProfile = std::make_shared<Clan::ClanProfile>();
        _clanProfile->SetClanType(ClanType::Open);
        _clanProfile->metadata.country = Text::ToUpper(Vexlo::Region::Id());
        _clanProfile->metadata.badge = _createBadge->Randomize();
        // The input is cleared with the name, or a name shown there would be refused as too short.
        _nameInputField->SetText("");
        // Comes after the clearing, since a change reported for the empty text would pass through
        // SetClanName and raise the alert.
        SetShown(_tooShortAlert, false);
    }
    SetShown(_nameInputField, !editing);
    SetShown(_clanName, editing);
    SetShown(_createClanButton, !editing);
    SetShown(_updateClanButton, editing);
    SetShown(_createTitle, !editing);
    SetShown(_editTitle, editing);

    SetText(_clanName, _clanProfile->name);
    _description->SetText(_clanProfile->metadata.description);
    SetNumber(_requiredTrophies, _clanProfile->metadata.requiredElo);
    ShowType();
    ShowLocation();
    _clanBadge->Setup(_clanProfile->metadata.badge);
    SetShown(_selectCountry, false);
    ShowClanPanel(true);
}

void CreateClan::ShowClanPanel(bool clan) {
    SetShown(_createClanPanel, clan);
    SetShown(_createClanTop, clan);
    SetShown(_createBadgePanel, !clan);
    SetShown(_createBadgeTop, !clan);
}

void CreateClan::ShowType() {
    Ref<LocalizationKey> key;
    switch (_clanProfile->GetClanType()) {
    case ClanType::Open: key = _clanTypeOpen; break;
    case ClanType::Closed: key = _clanTypeClosed; break;
    case ClanType::InviteOnly: key = _clanTypeInviteOnly; break;
    }
    SetText(_clanType, key ? key->GetLocalized() : "");
}

void CreateClan::ShowLocation() {
    SetText(_location, CountryName(_clanProfile->metadata.country));
}

void CreateClan::SetClanName(const std::string& text) {
    SetShown(_tooShortAlert, Text::Utf16Length(text) < MinNameLength);
    // Written only when it differs, so typing does not set the field again and a reported change
    // cannot go round in circles.
    if (_nameInputField->Text() != text) _nameInputField->SetText(text);
    if (_clanProfile) _clanProfile->name = text;
}

void CreateClan::SetClanDescription(const std::string& text) {
    if (_clanProfile) _clanProfile->metadata.description = text;
    if (_description->Text() != text) _description->SetText(text);
}

void CreateClan::IncreaseClanType() {
    ButtonSound();
    _clanProfile->SetClanType(Next(_clanProfile->GetClanType()));
    ShowType();
}

void CreateClan::DecreaseClanType() {
    ButtonSound();
    _clanProfile->SetClanType(Previous(_clanProfile->GetClanType()));
    ShowType();
}

void CreateClan::SetRequiredTrophies(int delta) {
    ButtonSound();
    int& required = _clanProfile->metadata.requiredElo;
    // The argument is a step, not a new value, and required refers into the profile. From 5900 a
    // step of 250 gives 6150 and is cut to 6000; from 100 a step of -250 stops at 0.
    required = std::clamp(required + delta, 0, MaxRequiredTrophies);
    SetNumber(_requiredTrophies, required);
}

void CreateClan::SetClanLocation(const std::string& code) {
    _clanProfile->metadata.country = code;
    ShowLocation();
}

void CreateClan::ChangeClanBadge() {
    ButtonSound();
    // The editor gets its icon before its panel appears: the profile's own one, or a random one if
    // the profile has none.
    _createBadge->SetUp(_clanProfile->metadata.badge);
    ShowClanPanel(false);
}

void CreateClan::IconSaved(std::shared_ptr<Clan::Icon> icon) {
    _clanProfile->metadata.badge = std::move(icon);
    _clanBadge->Setup(_clanProfile->metadata.badge);
    ShowClanPanel(true);
}

void CreateClan::BrowseCountries(bool show) {
    ButtonSound();
    if (show && _clanProfile) _selectCountry->SetCode(_clanProfile->metadata.country);
    SetShown(_selectCountry, show);
}

void CreateClan::CountrySelected(Ref<FlagData> country) {
    _clanProfile->metadata.country = country->Code();
    SetText(_location, Text::ToUpper(country->DisplayName()));
    BrowseCountries(false);
}

void CreateClan::CreateClanButton() {
    ButtonSound();
    if (Text::Utf16Length(_clanProfile->name) < MinNameLength) return SetShown(_tooShortAlert, true);
    if (!_busy) StartRoutine(Create());
}

void CreateClan::UpdateClanButton() {
    ButtonSound();
    if (!_busy) StartRoutine(Update());
}

Routine CreateClan::Create() {
    _busy = true;
    // One flag serves both routines, and the buttons test it before starting either. The guard
    // clears it on the early co_return too, or the button would stay dead after a failed request.
    const ScopeExit idle{[this] { _busy = false; }};
    const auto request = App::MetagameClient()->CreateClan(*_clanProfile);
    co_await request;
    // A failed request leaves the popup open with its entries intact, so the player can try again.
    if (!request->Valid()) co_return;
    const Clan::ClanProfile& clan = *request->Result();
    const auto player = App::PrivateUser();
    player->SetClanId(clan.publicId);
    player->SetClanName(clan.name);
    player->SetClanLevel(Seniority::commander);
    player->SetClanBadge(clan.metadata.badge);
    player->SetClanTrophies(clan.metadata.elo);
    player->UpdateClan();
    PopupManager::Instance()->Back();
}

Routine CreateClan::Update() {
    _busy = true;
    const ScopeExit idle{[this] { _busy = false; }};
    const auto request = App::MetagameClient()->UpdateClan(*_clanProfile);
    co_await request;
    if (!request->Valid()) co_return;
    // A valid request may still bring no profile; the working copy then stands in. Assigning
    // through _original changes the object that others hold, where replacing the pointer would
    // reach only this popup, and DeepCopy keeps its badge apart from the working copy's.
    const std::shared_ptr<Clan::ClanProfile>& answer = request->Result();
    // Only now do the clan page and the clan screen see the new settings.
    if (_original) *_original = *DeepCopy(answer ? *answer : *_clanProfile);
    App::PrivateUser()->SetClanBadge(answer ? answer->metadata.badge : _clanProfile->metadata.badge);
    App::PrivateUser()->UpdateClan();
    PopupManager::Instance()->Back();
}
