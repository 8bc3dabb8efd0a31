/*
 * Lets the player choose a nickname, free or bought, and shows the current nickname and clan in a
 * separate view. Opening the popup fills in a name and picks the free or the paid buttons; each
 * edit is cleaned and validated again. Both ways end by finishing the tutorial's name step,
 * storing the nickname and calling Cancel, which leaves only when the stored name is long enough.
 * NickView follows the profile through event hub subscriptions and reads it again when enabled.
 */
#include "social/clans/SetNamePopup.h"

#include "app/App.h"
#include "base/Log.h"
#include "base/ScopeExit.h"
#include "core/TutorialSteps.h"
#include "core/localization/LocalizationKey.h"
#include "core/utils/Names.h"
#include "data/EventHub.h"
#include "data/GameCatalog.h"
#include "data/GameInfo.h"
#include "data/user/PrivateProfile.h"
#include "engine/math/Random.h"
#include "engine/ui/InputField.h"
#include "match/network/MultiplayerManager.h"
#include "presentation/shell/ClanBadge.h"
#include "presentation/shell/PopupManager.h"
#include "presentation/shell/UiKit.h"
#include "social/accounts/Adapters.h"
#include "store/NameChanger.h"
#include "store/Store.h"

using namespace Engine;

DESCRIBE(SetNamePopup,
         FIELDS(_nickInput, _confirmButton, _buyButton, _cancelButton, _nameTooSmallLabel, _nameRequired, _enterName,
                _warningNameChange, _buyButtonLabel, _playerWord),
         METHODS(OnNickChanged, OnConfirm, BuyClick, Cancel, OnRandomizeNick))
DESCRIBE(NickView, FIELDS(_nickInput, _clanName, _newPlayerNick, _noClanKey, _clanBadgeTemplate, _clanBadgePivot))

namespace {

// A stored nickname equal to this counts as no name yet, so OnEnabled offers a suggestion instead.
constexpr const char* DefaultName = "Player";
constexpr int SuffixFrom = 1000000, SuffixTo = 9999999;

bool SetNameFinished() {
    return App::PrivateUser()->Tutorial().IsStepFinished(Constants::TutorialSteps::SetName);
}

} // namespace

// Judges length only, counted in UTF-16 units, so a typical emoji counts as two. Names refused for
// other reasons are caught by Utils::IsValidNickName before confirming or buying.
SetNamePopup::Validation SetNamePopup::IsNameValid(const std::string& name) {
    if (name.empty()) return Validation::Empty;
    return Text::Utf16Length(name) < MinLength ? Validation::TooSmall : Validation::Valid;
}

void SetNamePopup::OnStarted() {
    // Filters single characters as they are typed, while OnNickChanged cleans the text as a whole.
    _nickInput->SetValidator(
        [](const std::string& text, int caret, char32_t typed) { return Utils::ValidateNameChar(text, caret, typed); });
    OnNickChanged();
}

void SetNamePopup::OnEnabled() {
    const std::string& current = App::PrivateUser()->Nickname();
    _nickInput->SetText(current.empty() || current == DefaultName ? PreSelectName() : current);
    SetShown(_nameTooSmallLabel, false);
    SetShown(_nameRequired, false);
    OnNickChanged();
    SetShown(_warningNameChange, false);
    _showedWarning = false;

    // If the rules allow 1 change, a player with 0 used gets the confirm button alone, and with 1
    // used gets buy and cancel instead.
    const bool free = App::PrivateUser()->NameChangesUsed() < GameCatalog::Rules().global.maxNameChanges;
    SetShown(_confirmButton, free);
    SetShown(_buyButton, !free);
    SetShown(_cancelButton, !free);
    // If the offer or its price cannot be had, the popup still opens; the null changer then makes
    // BuyNameChange end before it places an order.
    try {
        _nameChanger = std::make_shared<NameChanger>();
        SetText(_buyButtonLabel, _nameChanger->FormattedPrice());
    } catch (const Error& error) {
        _nameChanger.reset();
        Log::Warning("No name change is sold: {}", error.what());
    }
}

void SetNamePopup::OnFrame() {
    SetShown(_enterName, _nickInput->Text().empty());
}

SetNamePopup::Validation SetNamePopup::ShowValidation() {
    const Validation validation = IsNameValid(_nickInput->Text());
    SetShown(_nameTooSmallLabel, validation == Validation::TooSmall);
    SetShown(_nameRequired, validation == Validation::Empty);
    return validation;
}

void SetNamePopup::OnNickChanged() {
    const std::string cleaned = Utils::ValidateName(_nickInput->Text(), MaxLength);
    if (cleaned != _nickInput->Text()) _nickInput->SetText(cleaned);
    ShowValidation();
}

// Google Play is asked before Facebook, and only one of them: a signed-in Google Play account with
// an empty name leads straight to the generated name. That is the localized word plus a
// seven-digit number, such as Player4815162, cleaned and held to MaxLength like typed text.
std::string SetNamePopup::PreSelectName() const {
    std::string name;
    if (GooglePlayLinkAccount::IsValid() && GooglePlayLinkAccount::AccountInstance()->Platform()->IsAuthenticated())
        name = GooglePlayLinkAccount::AccountInstance()->Platform()->UserName();
    else if (FacebookLinkAccount::IsValid() && FacebookLinkAccount::AccountInstance()->Platform()->IsAuthenticated())
        name = FacebookLinkAccount::AccountInstance()->Platform()->UserName();
    if (name.empty()) name = Format("{0}{1}", _playerWord->GetLocalized(), Random::Range(SuffixFrom, SuffixTo));
    return Utils::ValidateName(name, MaxLength);
}

void SetNamePopup::OnRandomizeNick() {
    if (const auto multiplayer = MultiplayerManager::Instance()) _nickInput->SetText(multiplayer->GenerateName());
    OnNickChanged();
}

void SetNamePopup::FinishSetName() {
    App::PrivateUser()->Tutorial().FinishTutorialStep(Constants::TutorialSteps::SetName, true);
}

void SetNamePopup::OnConfirm() {
    const std::string name = _nickInput->Text();
    // An unchanged name closes the popup without a warning and without counting as a rename.
    if (name == App::PrivateUser()->Nickname()) return Cancel();
    if (ShowValidation() != Validation::Valid) return;
    // The profile refuses names such as "Player": check before anything is finished or charged.
    if (!Utils::IsValidNickName(name)) return SetShown(_nameTooSmallLabel, true);
    // Once the name step is finished, the first confirm only shows the warning and the second one
    // applies the name. The check has to come before FinishSetName, or a player's very first
    // naming would be warned about too.
    if (!_showedWarning && SetNameFinished()) {
        SetShown(_warningNameChange, true);
        _showedWarning = true;
        return;
    }
    FinishSetName();
    App::PrivateUser()->SetNickname(name);
    Cancel();
}

void SetNamePopup::BuyClick() {
    if (ShowValidation() != Validation::Valid) return;
    if (!Utils::IsValidNickName(_nickInput->Text())) return SetShown(_nameTooSmallLabel, true);
    StartRoutine(BuyNameChange());
}

Routine SetNamePopup::BuyNameChange() {
    // Closes the popup on every way out, be it no offer, a faulted order or success. On success it
    // runs after SetNickname, so Cancel already judges the new name.
    const ScopeExit close{[this] { Cancel(); }};
    if (!_nameChanger || _nameChanger->CanBuy() != Purchasing::OrderError::None) co_return;
    const auto order = App::GetStore()->Buy(*_nameChanger, _nameChanger->NameChangerCurrency());
    co_await order;
    if (order->IsFaulted()) co_return;
    FinishSetName();
    App::PrivateUser()->SetNickname(_nickInput->Text());
}

// A player whose stored nickname is empty or too short stays in the popup, so a first name cannot
// be skipped.
void SetNamePopup::Cancel() {
    if (IsNameValid(App::PrivateUser()->Nickname()) == Validation::Valid) PopupManager::Instance()->Back();
}

// ---- The nick view ----

void NickView::OnStarted() {
    _clanBadge = Instantiate(_clanBadgeTemplate, _clanBadgePivot)->GetComponent<ClanBadge>();
    if (!App::PrivateUser()) return;
    SetNick(App::PrivateUser()->Nickname());
    SetClan();
    const Ref<EventHub> hub = App::GetEventHub();
    hub->NickNameChanged.Add(this, &NickView::UserOnNickNameChanged);
    hub->ClanChanged.Add(this, &NickView::SetClan);
    hub->OnSynchronizationEvent.Add(this, &NickView::Refresh);
    // Set only once the handlers are added, so that OnDestroyed does not touch the hub for a view
    // that started without a player.
    _subscribed = true;
}

// Catches up with a nickname that changed while the view was disabled; it may also run before
// OnStarted has subscribed.
void NickView::OnEnabled() {
    if (App::PrivateUser()) SetNick(App::PrivateUser()->Nickname());
}

void NickView::OnDestroyed() {
    if (!_subscribed || !App::IsValid()) return;
    const Ref<EventHub> hub = App::GetEventHub();
    hub->NickNameChanged.RemoveAll(this);
    hub->ClanChanged.RemoveAll(this);
    hub->OnSynchronizationEvent.RemoveAll(this);
}

void NickView::SetNick(const std::string& nick) {
    SetText(_nickInput, nick.empty() ? _newPlayerNick->GetLocalized() : nick);
}

void NickView::SetClan() {
    const auto player = App::PrivateUser();
    if (!player) return;
    const bool inClan = !player->ClanId().IsEmpty();
    // The badge may not exist yet, or its template may lack the component. Outside a clan it is
    // set up with null and the name falls back to the no-clan text.
    if (_clanBadge) _clanBadge->Setup(inClan ? player->ClanBadge() : nullptr);
    SetText(_clanName, inClan ? player->ClanName() : _noClanKey->GetLocalized());
}

void NickView::Refresh() {
    if (App::PrivateUser()) SetNick(App::PrivateUser()->Nickname());
    SetClan();
}
