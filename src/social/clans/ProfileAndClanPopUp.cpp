/*
 * Runs one popup in which a profile window and a clan window take turns, each show closing the
 * other. Pages open from data at hand or by id; an id that cannot be served locally starts a
 * routine that waits for the server. The state being left and the list of visited profiles
 * together decide whether a back button appears and where it leads. A counter raised by each show,
 * and on disabling, tells a routine that its answer came too late.
 */
#include "social/clans/ProfileAndClanPopUp.h"

#include "app/App.h"
#include "base/Log.h"
#include "data/user/PrivateProfile.h"
#include "data/user/PublicProfile.h"
#include "presentation/shell/UiKit.h"
#include "server/api/ClanRecords.h"
#include "server/api/MetagameHandlerClient.h"
#include "server/api/UserProfileResponse.h"
#include "social/clans/ClanWindow.h"
#include "social/clans/PlayerProfileWindow.h"

using namespace Engine;

DESCRIBE(ProfileAndClanPopUp,
         FIELDS(_playerProfileWindow, _clanWindow, _backButton, _clanTitle, _playerProfileTitle, _title, _loading,
                _feedback, _feedbackTweenPosition, _feedbackTweenAlpha),
         METHODS(BackToLastWindow, DisableFeedbackObject))

void ProfileAndClanPopUp::OnEnabled() {
    _clanWindow->EventProfileSelected.Add(this, [this](UniqueId id) { ShowProfile(id); });
    _playerProfileWindow->EventClanSelected.Add(this, [this](UniqueId id) { ShowClan(id); });
    _playerProfileWindow->ClanDirty.Add(this, &ProfileAndClanPopUp::SetClanDirty);
    _playerProfileWindow->EventFeedback.Add(this, &ProfileAndClanPopUp::ShowFeedback);
}

// Drops the cached clan, both states and the history, so the next opening starts with no way back.
// The handlers go too, because OnEnabled adds them again each time.
void ProfileAndClanPopUp::OnDisabled() {
    _clanWindow->EventProfileSelected.RemoveAll(this);
    _playerProfileWindow->EventClanSelected.RemoveAll(this);
    _playerProfileWindow->ClanDirty.RemoveAll(this);
    _playerProfileWindow->EventFeedback.RemoveAll(this);
    _clanProfile.reset();
    _currentState = _lastState = State::None;
    _clanWindow->Close();
    _playerProfileWindow->Close();
    if (_profilesVisited) _profilesVisited->clear();
    // A fetch that was still running is forgotten with the routines, and so is its indicator.
    ++_fetch;
    SetLoading(false);
}

bool ProfileAndClanPopUp::IsLoading() const {
    return IsShown(_loading);
}

// Remembers a single step back, so it must run before CheckBackState, which reads both states.
void ProfileAndClanPopUp::Enter(State state) {
    _lastState = _currentState;
    _currentState = state;
}

void ProfileAndClanPopUp::SetLoading(bool loading) {
    SetShown(_loading, loading);
}

void ProfileAndClanPopUp::ShowTitle(const Ref<LocalizationKey>& key) {
    SetText(_title, key ? key->GetLocalized() : "");
}

// The player's own id needs no fetch: the profile is built from local data and joins the history
// at once. Other profiles join it only when their answer arrives.
void ProfileAndClanPopUp::ShowProfile(UniqueId profileId) {
    if (!_profilesVisited) _profilesVisited.emplace();
    const auto player = App::PrivateUser();
    if (player && profileId == player->PublicId()) {
        _currentProfile = player->CreatePublicVersion();
        _profilesVisited->push_back(_currentProfile);
        return ShowProfile(_currentProfile);
    }
    Enter(State::Profile);
    _clanWindow->Close();
    SetLoading(true);
    ShowTitle(_playerProfileTitle);
    StartRoutine(ShowProfileRoutine(profileId, ++_fetch));
}

Routine ProfileAndClanPopUp::ShowProfileRoutine(UniqueId profileId, int fetch) {
    const auto request = App::MetagameClient()->GetPublicProfile(profileId);
    co_await request;
    // A later show has raised the counter: if fetch 4 is waiting when a clan opens as 5, answer 4
    // is dropped. The loading indicator is left alone, since it now belongs to the later show.
    if (fetch != _fetch) co_return;
    if (!request->Valid() || !request->Result()->player) {
        request->Exception();
        co_return SetLoading(false);
    }
    _currentProfile = request->Result()->CreatePublicProfile();
    _profilesVisited->push_back(_currentProfile);
    _playerProfileWindow->Open(_currentProfile, true);
    SetLoading(false);
    CheckBackState();
}

void ProfileAndClanPopUp::ShowProfile(ProfilePtr profile) {
    OpenPlayerWindow(std::move(profile), true);
}

void ProfileAndClanPopUp::ShowInbox(ProfilePtr profile) {
    OpenPlayerWindow(std::move(profile), false);
}

void ProfileAndClanPopUp::OpenPlayerWindow(ProfilePtr profile, bool profileTab) {
    if (!_profilesVisited) _profilesVisited.emplace();
    Enter(State::Profile);
    // Outdates a fetch still under way, whose answer would otherwise replace the profile opened
    // here.
    ++_fetch;
    SetLoading(false);
    _clanWindow->Close();
    ShowTitle(_playerProfileTitle);
    CheckBackState();
    _playerProfileWindow->Open(std::move(profile), profileTab);
}

void ProfileAndClanPopUp::ShowClan(UniqueId clanId) {
    // The cache holds the last fetched clan and serves only that id, while the clan is not marked
    // dirty. Clans passed in as objects are not stored in it.
    if (_clanProfile && clanId == _loadedClanId && !_clanDirty) return ShowClan(_clanProfile);
    Enter(State::Clan);
    _playerProfileWindow->Close();
    SetLoading(true);
    ShowTitle(_clanTitle);
    CheckBackState();
    StartRoutine(ShowClanRoutine(clanId, ++_fetch));
}

Routine ProfileAndClanPopUp::ShowClanRoutine(UniqueId clanId, int fetch) {
    const auto request = App::MetagameClient()->GetClan(clanId);
    co_await request;
    if (fetch != _fetch) co_return;
    if (!request->Valid()) {
        request->Exception();
        co_return SetLoading(false);
    }
    _loadedClanId = clanId;
    _clanProfile = request->Result();
    _clanWindow->Open(_clanProfile);
    SetLoading(false);
}

void ProfileAndClanPopUp::ShowClan(ClanPtr clanProfile) {
    Enter(State::Clan);
    ++_fetch;
    SetLoading(false);
    _playerProfileWindow->Close();
    ShowTitle(_clanTitle);
    CheckBackState();
    _clanWindow->Open(std::move(clanProfile));
}

void ProfileAndClanPopUp::CheckBackState() {
    // A profile page needs only an earlier state; a clan page also needs a visited profile to
    // return to. A clan opened first has None as its last state and gets no button.
    const bool shown =
        _lastState != State::None && _profilesVisited && (_currentState != State::Clan || !_profilesVisited->empty());
    SetShown(_backButton, shown);
}

void ProfileAndClanPopUp::BackToLastWindow() {
    SetLoading(false);
    if (!_profilesVisited) _profilesVisited.emplace();
    auto& visited = *_profilesVisited;
    // The profile being left comes off first, or going back would reopen it. After A, its clan and
    // then member B the list is [A, B]: B is popped and the clan shows, and the next step back
    // takes A.
    if (_currentState == State::Profile && !visited.empty() && visited.back() == _currentProfile) visited.pop_back();
    if (_lastState == State::Clan && _clanProfile) {
        if (!_clanDirty) return ShowClan(_clanProfile);
        return ShowClan(_clanProfile->publicId);
    }
    if (_lastState == State::Profile && !visited.empty()) {
        // Copied before the pop, which destroys the list's own pointer.
        const ProfilePtr previous = visited.back();
        visited.pop_back();
        return ShowProfile(previous);
    }
    // Nothing to go back to: a clan that was never cached, or no profile left.
    SetShown(_backButton, false);
}

void ProfileAndClanPopUp::ShowFeedback(const std::string& text) {
    SetText(_feedback, text);
    _feedbackTweenAlpha->ResetToBeginning();
    _feedbackTweenPosition->ResetToBeginning();
    SetShown(_feedback, true);
    _feedbackTweenAlpha->PlayForward();
    _feedbackTweenPosition->PlayForward();
    // Clearing first leaves one handler even when a message interrupts the previous one. The end
    // of the alpha tween alone hides the label.
    _feedbackTweenAlpha->onFinished.Clear();
    _feedbackTweenAlpha->onFinished.AddOnce(this, &ProfileAndClanPopUp::DisableFeedbackObject);
}

void ProfileAndClanPopUp::DisableFeedbackObject() {
    SetShown(_feedback, false);
}

void ProfileAndClanPopUp::RefreshMessageButton() {
    _clanWindow->RefreshMessageButton();
}
