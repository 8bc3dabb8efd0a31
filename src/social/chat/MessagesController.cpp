/*
 * Runs the chat screen: it keeps one list of rows for the global room and one for the clan's room,
 * and shows the one that belongs to the active tab. The chat controller delivers live messages and
 * history by topic; they pass through the shared row rules into a list, after which the view is
 * reloaded and the counters are worked out again. The chat state decides the tab, the global topic
 * and whether the input shows, so it has to be set before a refresh. A new connection or a profile
 * sync only sets a flag, and the next InitActiveTab then subscribes to both rooms again.
 */
#include "social/chat/MessagesController.h"

#include "social/ClanManager.h"
#include "ui/matchmaking/GameModes.h"

#include "app/App.h"
#include "base/Fields.h"
#include "base/Format.h"
#include "base/Log.h"
#include "base/Text.h"
#include "core/localization/LocalizationManager.h"
#include "data/EventHub.h"
#include "data/user/PrivateProfile.h"
#include "engine/assets/Preferences.h"
#include "engine/ui/Control.h"
#include "engine/ui/ScrollView.h"
#include "presentation/shell/MessagePopups.h"
#include "presentation/shell/PopupManager.h"
#include "presentation/shell/UiKit.h"
#include "server/api/ClanRecords.h"
#include "social/chat/ChatController.h"
#include "social/chat/Mentions.h"
#include "social/clans/ProfileAndClanPopUp.h"

using namespace Engine;
using Chat::ChatMessage;
using Chat::ChatMessageObject;
using Kind = ChatMessageObject::ChatMessageType;
using State = ChatMqtt::MqttConnectionState;

DESCRIBE(MessagesController::MessageType, FIELDS(type, defaultMessage))
DESCRIBE(MessagesController,
         FIELDS(_registerChats, _chatController, _messageItem, _messageBoxText, _maxMessages, _inputField,
                _inputFieldPanel, _messageWindow, _newMessagesInChat, _newMessagesGlobal, _newMessagesLegion,
                _bannedPanel),
         FIELDS(_noClanPanel, _reconnectingPanel, _messageTypes, _recyclingList, _regionPanel, _worldPanel,
                _regionLabel, _worldLabel, _termsOfServiceData, _chatSelectedTabs, _chatNotSelectedTabs),
         OPTIONAL(_newMessagesTopBar, _squadKey, _rankedMatchKey, _casualMatchKey, _joinSquadErrorTitle,
                  _joinSquadErrorDescription, _gameModes, _createSquadButton, _leaveSquadButton),
         PROPERTIES(CurrentGlobalTopic, UnreadGlobal, UnreadClan),
         METHODS(CreateSquadFromBar, LeaveSquadFromBar, SelectChatTab, SelectClanTab, ToggleRegionWorldChat,
                 SendMessage, AcceptTermsOfService, ScrollToTop, SetBothInactive, SetFriendlyBattleActive),
         OVERLOAD(SendClanWarStateUpdateMessage, bool))

namespace {

// Under this key and the next lies the time, in ticks, of the newest row that has been on show in
// each channel. Rows later than that count as unread.
constexpr const char* LastClanMessageSeen = "LastClanMessageSeen";
constexpr const char* LastGlobalMessageSeen = "LastGlobalMessageSeen";
constexpr const char* TermsKey = "CheckTermsOfServiceSaveKey";
constexpr float LineHeight = 29, NoticePadding = 32, DefaultCellHeight = 116;
/// A reader further than this from the newest row, in layout units, is told how many rows arrived below.
constexpr float HiddenRowsDistance = 10;

std::shared_ptr<User::PrivateProfile> Profile() {
    return App::PrivateUser();
}

UniqueId ClanId() {
    const auto profile = Profile();
    return profile ? profile->ClanId() : UniqueId::Empty;
}

std::string ClanTopic() {
    return std::string(MessagesController::clanTopicBase) + ClanId().ToString();
}

int64_t LastSeen(const char* key) {
    // A missing value or one that is no number gives 0, so that every row with a later time counts
    // as unread.
    return TryParseInt64(Preferences::GetText(key, "0")).value_or(0);
}

} // namespace

// ---- Start and end ----

void MessagesController::OnStarted() {
    if (const Ref<ClanManager> clans = App::GetClanManager())
        clans->EventUpdateLocalPlayerSquad.Add(this, &MessagesController::UpdateClanSquadButtons);
    // The template's height stands for a message of one line; GetCellViewSize adds to it for
    // longer ones. The fallback serves a template without a layout or with no height.
    if (const auto layout = _messageItem->GetObject().GetComponent<LayoutRect>()) _cellHeight = layout->Box().height;
    if (_cellHeight <= 0) _cellHeight = DefaultCellHeight;
    if (!_newMessagesTopBar) _newMessagesTopBar = ChatUnreadMark::Find();
    _recyclingList->SetSource(Ref<IListSource>::FromHandle(GetHandle()));
    _chatController->MqttConnectionStateChanged.Add(this, &MessagesController::OnMqttConnectionStateChanged);
    _messageWindow->EventOnOpenTransitionFinished = [this] {
        InitActiveTab();
        CheckTermsOfService();
    };
    _messageWindow->EventOnCloseTransitionFinished = [this] { DisableUIUpdate(); };
    App::GetEventHub()->ClanChanged.Add(this, &MessagesController::OnClanChanged);
    // A connection made before this screen listened brings it no change event. The flag makes the
    // tab selected below subscribe all the same.
    if (_chatController->IsConnected()) _shouldResubscribe = true;
    // The clan tab comes first when it is registered here and the player has a clan.
    if (Registers(ChatState::CLAN) && !ClanId().IsEmpty())
        SelectTab(ChatTabs::Clan);
    else if (Registers(ChatState::LOCAL | ChatState::GLOBAL))
        SelectTab(ChatTabs::Chat);
    // Remembered so that a later sync can tell that a ban has ended and connect again.
    _banned = IsUserBanned();
    ShowBan(_banned);
    // The list's view, which the list itself hands out only once it has been shown.
    if (const auto view = _recyclingList->GetObject().GetComponent<Engine::ScrollView>())
        view->onScrolled.Add(this, [this](Vector2) { OnScroll(); });
    _blackList = std::make_unique<ChatBlackList>();
    _banList.Load();
    App::GetEventHub()->OnSynchronizationEvent.Add(this, &MessagesController::OnServerSyncDone);
    // A profile that is already there may have been synchronized before the handler was added, so
    // the handler is run by hand once.
    if (Profile()) OnServerSyncDone();
}

void MessagesController::OnDestroyed() {
    // Both callbacks point to this screen, so a popup that outlives it must not keep them.
    if (_messageWindow) {
        _messageWindow->EventOnOpenTransitionFinished = nullptr;
        _messageWindow->EventOnCloseTransitionFinished = nullptr;
    }
    Preferences::Save();
}

void MessagesController::OnFrame() {
    if (!_bannedPanel->GetObject().ActiveInHierarchy()) return;
    const auto& until = Profile() ? Profile()->BannedFromChatUntil() : std::nullopt;
    if (!until) return;
    const TimeSpan remaining = *until - App::UtcNow();
    // A remainder of exactly zero is still shown; the first frame past the end lifts the ban.
    if (remaining.Ticks() >= 0) return _bannedPanel->UpdateRemaningTime(remaining);
    // The ban has run out: a new login brings the profile without it, and the chat back.
    ShowBan(false);
    App::DisconnectFromMetagame();
}

// ---- Channels and topics ----

bool MessagesController::ChatTabActive() const {
    // The states are bits, so one test covers both the local and the world room.
    return (_chatState.Get() & (ChatState::LOCAL | ChatState::GLOBAL)) != 0;
}

bool MessagesController::ClanTabActive() const {
    return (_chatState.Get() & ChatState::CLAN) != 0;
}

std::string MessagesController::GlobalTopic() const {
    // With the language "en" the local room is the world topic followed by "/en". Every other
    // state, the clan tab included, gives the plain world topic.
    if (_chatState.Get() == ChatState::LOCAL)
        return std::string(Chat::WorldTopic) + "/" + Vexlo::Modules::LocalizationManager::CurrentLanguage();
    return std::string(Chat::WorldTopic);
}

void MessagesController::ConnectToGlobal(bool forceConnection) {
    const std::string topic = GlobalTopic();
    Log::Info("ConnectToGlobal: {} {} {}", forceConnection ? "True" : "False", _currentGlobalTopic, topic);
    // After a new connection the topic is unchanged but has to be subscribed again, which is what
    // forcing is for.
    if (!forceConnection && _currentGlobalTopic == topic) return;
    // The old room is left and its rows are cleared before the new one is registered, so rows of
    // two rooms do not mix.
    if (!_currentGlobalTopic.empty()) DisconnectGlobal();
    _chatController->RegisterSubscription(topic);
    _chatController->SetOnMessageReceived(
        topic, [this](const ChatMessage& message) { AddMessageGlobal(message); }, false);
    _chatController->SetOnHistoryReceived(topic, [this](const auto& messages) { GlobalHistoryReceived(messages); });
    _currentGlobalTopic = topic;
}

void MessagesController::DisconnectGlobal() {
    _chatController->UnsubscribeFromTopic(_currentGlobalTopic);
    _chatController->CleanListenersForTopic(_currentGlobalTopic);
    ClearGlobalMessages();
    // Cleared last, because the calls above still need the topic's name.
    _currentGlobalTopic.clear();
}

void MessagesController::ConnectToClan() {
    if (ClanId().IsEmpty()) return;
    // Kept as a copy: by the time this room is left, the profile may already name another clan.
    myClanTopic = ClanTopic();
    _chatController->RegisterSubscription(myClanTopic);
    _chatController->SetOnMessageReceived(
        myClanTopic, [this](const ChatMessage& message) { AddMessageClan(message); }, true);
    _chatController->SetOnHistoryReceived(myClanTopic, [this](const auto& messages) { ClanHistoryReceived(messages); });
    _chatController->SetOnChatUnsubscribed(myClanTopic, [this] { UnsubscribedClanChat(); });
}

void MessagesController::DropClanTopic() {
    _chatController->UnsubscribeFromTopic(myClanTopic);
    _chatController->CleanListenersForTopic(myClanTopic);
    // The empty name tells OnClanChanged that there is no room left to leave.
    myClanTopic.clear();
}

bool MessagesController::NeedReconnectClan() const {
    // True without a clan as well, so that a sync goes on to OnClanChanged, which leaves the old
    // room.
    return ClanId().IsEmpty() || myClanTopic != ClanTopic();
}

void MessagesController::OnClanChanged() {
    // Another clan's room, as well as no clan, is left: its messages must not keep arriving here.
    if (!myClanTopic.empty() && (ClanId().IsEmpty() || myClanTopic != ClanTopic())) {
        DropClanTopic();
        // Called directly, because DropClanTopic has just removed the topic's listeners, among
        // them the one that would call it.
        UnsubscribedClanChat();
    }
    // Without a clan this returns at once, and the next line then updates the panels for that
    // case.
    ConnectToClan();
    SetClanActive();
}

void MessagesController::UnsubscribedClanChat() {
    ForceClearClanChat();
    // The stored time belonged to the clan that was left. From 0, the next clan's messages count
    // as unread until they are shown.
    Preferences::SetText(LastClanMessageSeen, "0");
    Preferences::Save();
}

void MessagesController::SelectTab(ChatTabs tab) {
    // A return from another state restores the previous global room. If a chat room is already
    // active it stays, which lets ToggleRegionWorldChat choose the room before it calls this.
    if (tab == ChatTabs::Clan)
        _chatState.Set(ChatState::CLAN);
    else if (!ChatTabActive())
        _chatState.Set(_chatState.GetPreviousGlobal());
    // A look hides itself when told that it is selected, so the two sets get opposite answers.
    // With Clan chosen, the clan's look in this set gets false and shows, while its look in the
    // next set gets true and hides.
    for (const auto& button : _chatSelectedTabs) button->Selected(tab != button->Category());
    for (const auto& button : _chatNotSelectedTabs) button->Selected(tab == button->Category());
    InitActiveTab();
    UpdateReconnectingPanel();
    UpdateLocalGlobalButtons();
}

void MessagesController::ToggleRegionWorldChat() {
    // World turns to region; any other state turns to world.
    _chatState.Set(_chatState.Get() == ChatState::GLOBAL ? ChatState::LOCAL : ChatState::GLOBAL);
    SelectTab(ChatTabs::Chat);
}

void MessagesController::UpdateLocalGlobalButtons() {
    const bool local = (_chatState.Get() & ChatState::LOCAL) != 0;
    _regionPanel->SetActive(local);
    _worldPanel->SetActive(!local);
    _regionLabel->SetColor(Color::White.WithAlpha(local ? 1 : 0.5f));
    _worldLabel->SetColor(Color::White.WithAlpha(local ? 0.5f : 1));
}

void MessagesController::InitActiveTab() {
    // Both rooms are subscribed whichever tab is open, so that the other tab's unread badge keeps
    // counting.
    if (_shouldResubscribe) {
        ConnectToGlobal(true);
        OnClanChanged();
        _shouldResubscribe = false;
    }
    if (ChatTabActive()) {
        // Always: the room shown must be the room written to.
        ConnectToGlobal(false);
        SetGlobalActive();
    } else if (ClanTabActive()) {
        SetClanActive();
    } else if (_chatState.Get() == ChatState::FRIENDLY_BATTLE) {
        CheckBattleChatLocked();
        UpdateNewMessagesCounter();
    }
}

void MessagesController::SetBothInactive() {
    CheckBattleChatLocked();
    UpdateNewMessagesCounter();
}

void MessagesController::SetFriendlyBattleActive() {
    CheckBattleChatLocked();
    UpdateNewMessagesCounter();
}

void MessagesController::SetGlobalActive() {
    CheckGlobalChatLocked();
    // True takes the view to the newest row, since the list now holds another room's rows.
    UpdateScrollView(true);
    UpdateNewMessagesCounter();
}

void MessagesController::SetClanActive() {
    // OnClanChanged comes here with the chat tab open too; the reload then works on the global
    // rows, as the state decides which list is shown.
    UpdateScrollView(true);
    if (!CheckClanChatLocked()) UpdateNewMessagesCounter();
}

void MessagesController::UpdateReconnectingPanel() {
    _reconnectingPanel->SetActive(!_chatController->IsConnected());
}

void MessagesController::OnMqttConnectionStateChanged(ConnectionState previous, ConnectionState current) {
    UpdateReconnectingPanel();
    if (current == State::Connected) {
        // Connected reported twice in a row is no new session, so nothing is subscribed again.
        if (previous == State::Connected) return;
        _shouldResubscribe = true;
        InitActiveTab();
        return;
    }
    // Any state other than Connected empties both lists. The tests spare a list that is already
    // empty another reload.
    if (!_globalItems.empty()) ClearGlobalMessages();
    if (!_clanItems.empty()) ForceClearClanChat();
}

void MessagesController::OnServerSyncDone() {
    if (ClanTabActive() && _chatController->IsConnected() && NeedReconnectClan()) OnClanChanged();
    const bool banned = IsUserBanned();
    // Compared before _banned is overwritten: a ban that was there at the last look and is gone
    // now calls for a new connection, as does a lost one. A banned player is not reconnected.
    if (!banned && (_banned || !_chatController->IsConnected())) _chatController->Reconnect();
    _banned = banned;
    // Acted on by the next InitActiveTab, when a tab is selected, the popup opens or the
    // connection comes back.
    _shouldResubscribe = true;
    ShowBan(banned);
}

void MessagesController::DisableUIUpdate() {
    UpdateNewMessagesCounter();
    Preferences::Save();
}

// ---- Lists ----

std::string MessagesController::NoticeText(Kind kind, int index, const std::vector<std::string>& arguments) const {
    for (const MessageType& entry : _messageTypes) {
        // The first entry of the kind decides. If it has two texts, index 0 and 1 find one and
        // index 2 gives the empty text, as does a kind without an entry.
        if (entry.type != static_cast<int>(kind)) continue;
        if (index >= std::ssize(entry.defaultMessage)) return {};
        std::vector<FormatArgument> values(arguments.begin(), arguments.end());
        return entry.defaultMessage[index]->GetLocalizedList(values);
    }
    return {};
}

Chat::RowRules MessagesController::Rules(bool maskLinks) const {
    // At least one row is allowed, even if the limit is set to 0. The rules point to this screen
    // and its ban list, so they must not outlive it.
    return {static_cast<size_t>(std::max(_maxMessages, 1)), App::UtcNow(), &_banList, maskLinks,
            [this](Kind kind, int index, const auto& arguments) { return NoticeText(kind, index, arguments); }};
}

void MessagesController::AddMessageGlobal(const ChatMessage& message) {
    // Only a row that was really added counts as new; a duplicate or a muted player's message
    // leaves the counter alone. Links are masked here and left as they are in the clan's room.
    if (Chat::AddToList(_globalItems, message.Message(), true, Rules(true))) ++_newGlobalCount;
    _newGlobalCount = std::clamp(_newGlobalCount, 0, _maxMessages);
    // An approval or refusal takes the application it answers out of the list.
    RemoveTriggerMessage(_globalItems, message);
    UpdateScrollView(false);
    UpdateNewMessagesCounter();
}

void MessagesController::AddMessageClan(const ChatMessage& message) {
    if (Chat::AddToList(_clanItems, message.Message(), true, Rules(false))) ++_newClanCount;
    // More new rows than the list may hold cannot be there, since a full list drops its oldest.
    _newClanCount = std::clamp(_newClanCount, 0, _maxMessages);
    RemoveTriggerMessage(_clanItems, message);
    UpdateScrollView(false);
    UpdateNewMessagesCounter();
}

int MessagesController::AddHistory(Chat::Rows& rows, const std::vector<ChatMessage>& messages, bool maskLinks) {
    // Pointers are sorted instead of the messages, so nothing is copied and the caller's order
    // stays as it was.
    std::vector<const ChatMessage*> newestFirst;
    newestFirst.reserve(messages.size());
    for (const ChatMessage& message : messages) newestFirst.push_back(&message);
    std::ranges::stable_sort(newestFirst, std::greater{},
                             [](const ChatMessage* message) { return message->Message().timestamp; });
    int added = 0;
    // Made once for the whole batch, so that all its messages are judged against the same time.
    const Chat::RowRules rules = Rules(maskLinks);
    // Each message is offered to the front of the list, so the newest has to go first. Times
    // 10:10, 10:05 and 10:00, added in that order, leave the rows running from 10:00 to 10:10.
    for (const ChatMessage* message : newestFirst) added += Chat::AddToList(rows, message->Message(), false, rules);
    return added;
}

void MessagesController::GlobalHistoryReceived(const std::vector<ChatMessage>& messages) {
    // Read before the rows are added: the first history takes the view to the newest row, while a
    // later one leaves the reader in place.
    const bool wasEmpty = _globalItems.empty();
    _newGlobalCount = std::clamp(_newGlobalCount + AddHistory(_globalItems, messages, true), 0, _maxMessages);
    UpdateScrollView(wasEmpty);
    UpdateNewMessagesCounter();
}

void MessagesController::ClanHistoryReceived(const std::vector<ChatMessage>& messages) {
    const bool wasEmpty = _clanItems.empty();
    // All rows go in before the answers are looked at, as an application and its answer may arrive
    // in the same history.
    _newClanCount += AddHistory(_clanItems, messages, false);
    std::vector<const ChatMessage*> oldestFirst;
    oldestFirst.reserve(messages.size());
    for (const ChatMessage& message : messages) oldestFirst.push_back(&message);
    // The answers are matched from the oldest to the newest, the order in which they were given.
    std::ranges::stable_sort(oldestFirst, std::less{},
                             [](const ChatMessage* message) { return message->Message().timestamp; });
    // The ids are collected first and their rows erased together, since FindTriggerMessage
    // searches the same list.
    std::vector<UniqueId> answered;
    for (const ChatMessage* message : oldestFirst)
        if (const UniqueId id = Chat::FindTriggerMessage(message->Message(), _clanItems); !id.IsEmpty())
            answered.push_back(id);
    // Rows that go are taken off the new count too. Some may not have been new: two new rows and
    // three erased give -1, which the clamp below raises to 0.
    _newClanCount -= static_cast<int>(std::erase_if(
        _clanItems, [&](const auto& row) { return std::ranges::find(answered, row->messageId) != answered.end(); }));
    _newClanCount = std::clamp(_newClanCount, 0, _maxMessages);
    CheckClanChatLocked();
    UpdateScrollView(wasEmpty);
    UpdateNewMessagesCounter();
}

void MessagesController::RemoveTriggerMessage(Chat::Rows& rows, const ChatMessage& message) {
    // Without the test for an empty id, a message that answers nothing would erase any row whose
    // own id is empty.
    if (const UniqueId id = Chat::FindTriggerMessage(message.Message(), rows); !id.IsEmpty())
        std::erase_if(rows, [id](const auto& row) { return row->messageId == id; });
}

void MessagesController::ClearGlobalMessages() {
    _globalItems.clear();
    _newGlobalCount = 0;
    UpdateScrollView(true);
    UpdateNewMessagesCounter();
}

void MessagesController::ClearClanMessages() {
    _clanItems.clear();
    _newClanCount = 0;
    UpdateScrollView(true);
    UpdateNewMessagesCounter();
}

void MessagesController::ForceClearClanChat() {
    // This also runs while another tab is open, so the panel for players without a clan is tied to
    // the clan tab.
    _noClanPanel->SetActive(_chatState.Get() == ChatState::CLAN && ClanId().IsEmpty());
    _inputFieldPanel->SetActive(_chatState.Get() != ChatState::CLAN || !ClanId().IsEmpty());
    ClearClanMessages();
}

// ---- The list view ----

const Chat::Rows& MessagesController::ActiveRows() const {
    // States outside both tabs get the global rows here, but GetNumberOfCells gives 0 for them, so
    // the list has no row to ask for.
    return ClanTabActive() ? _clanItems : _globalItems;
}

int MessagesController::GetNumberOfCells(RecyclingList&) {
    const ChatState::Type state = _chatState.Get();
    if (state == ChatState::LOCAL || state == ChatState::GLOBAL) return static_cast<int>(_globalItems.size());
    if (state == ChatState::CLAN) return static_cast<int>(_clanItems.size());
    return 0;
}

float MessagesController::GetCellViewSize(RecyclingList&, int dataIndex) {
    const MessageItem::MessageInfo& row = *ActiveRows().at(dataIndex);
    if (row.squad) return MessageItem::SquadHeight;
    // This label only measures. It gets the text as MessageItem will show it, without line feeds
    // and cut to length, or the height would not match the row.
    _messageBoxText->SetText(Text::Utf16Prefix(Text::Replace(row.message, "\n", ""), MessageItem::MaxLength));
    const float lines = static_cast<float>(std::max(_messageBoxText->LineCount(), 1));
    return lines * LineHeight + (row.type == static_cast<int>(Kind::Normal) ? _cellHeight - LineHeight : NoticePadding);
}

Ref<ListCell> MessagesController::GetCellView(RecyclingList& list, int dataIndex, int) {
    const Ref<MessageCell> cell = list.TakeCell(_messageItem);
    const Ref<MessageItem> item = cell->Item();
    const auto& row = ActiveRows().at(dataIndex);
    // Set before SetUp, which chooses by it between the clan's name and the sender's title.
    row->hideClanInfo = _chatState.Get() == ChatState::CLAN;
    item->SetUp(row);
    item->EventOpenProfile.AddOnce(this, &MessagesController::OpenProfileWindow);
    item->EventReportClicked.AddOnce(this, &MessagesController::OpenReportWindow);
    item->EventJoinSquadClicked.AddOnce(this, &MessagesController::JoinSquad);
    item->EventLeaveClicked.AddOnce(this, &MessagesController::LeaveSquad);

    const char* key = ChatTabActive() ? LastGlobalMessageSeen : ClanTabActive() ? LastClanMessageSeen : nullptr;
    // Building a row's view counts as reading it. The stored time only moves forward here, so
    // scrolling back to older rows does not make newer ones unread.
    if (key && row->timestamp.Ticks() > LastSeen(key))
        Preferences::SetText(key, std::to_string(row->timestamp.Ticks()));
    return cell;
}

void MessagesController::UpdateScrollView(bool scroll) {
    // While the list is hidden the new counts are kept, and they are dealt with at the first
    // refresh that finds it active.
    if (!_recyclingList->GetObject().ActiveInHierarchy()) return;
    // Read before the reload, which can change the content's height and with it the distance to
    // the end.
    const float position = scroll ? 0 : ReadingPosition();
    if (_recyclingList->GetScrollView()) {
        if (scroll) {
            _recyclingList->Reload(1);
        } else {
            // New rows come at the end and the oldest may go: the reader stays as far from the newest as before.
            _recyclingList->ReloadInPlace();
            SetReadingPosition(position);
        }
    }
    if (ChatTabActive()) {
        CountHiddenMessagesClan(position, _newGlobalCount, _newCountGlobalInvisible);
        // The new rows have been added to the hidden ones or counted as seen, so the next refresh
        // starts from none. The other tab's count is left alone.
        _newGlobalCount = 0;
    } else if (ClanTabActive()) {
        CountHiddenMessagesClan(position, _newClanCount, _newCountClanInvisible);
        _newClanCount = 0;
    }
}

float MessagesController::ReadingPosition() const {
    const Ref<Engine::ScrollView> view = _recyclingList->GetScrollView();
    // Zero at the newest row and negative above it: an offset of 700 out of 1000 gives -300.
    // Without a view the reader counts as being at the newest row.
    return view ? view->Offset() - view->MaxOffset() : 0;
}

void MessagesController::SetReadingPosition(float position) {
    if (const Ref<Engine::ScrollView> view = _recyclingList->GetScrollView())
        _recyclingList->SetScrollPosition(std::max(0.0f, view->MaxOffset() + position));
}

void MessagesController::CountHiddenMessagesClan(float position, int newMessages, int& counter) {
    // A reader at -300 gets the new rows added to the hidden count and the view corrected. Within
    // 10 units of the end they count as seen.
    if (position < -HiddenRowsDistance) {
        counter += newMessages;
        AdjustScroll(position, newMessages, -1);
    } else {
        counter = 0;
    }
}

void MessagesController::AdjustScroll(float position, int newMessages, float mult) {
    const int count = static_cast<int>(ActiveRows().size());
    float sum = 0;
    // The count may exceed the rows that are left, hence the lower bound of 0.
    for (int index = std::max(0, count - newMessages); index < count; ++index)
        sum += (_recyclingList->Spacing() + GetCellViewSize(*_recyclingList, index)) * mult;
    // Moves the view up by the height of the rows that came in below, so that the text being read
    // stays where it was. From -300, two rows of 116 with a spacing of 10 and a factor of -1 give
    // -300 - 252 = -552.
    SetReadingPosition(position + sum);
}

void MessagesController::OnScroll() {
    if (ChatTabActive())
        CheckHiddenMessagesBecomeVisible(ReadingPosition(), _newCountGlobalInvisible);
    else if (ClanTabActive())
        CheckHiddenMessagesBecomeVisible(ReadingPosition(), _newCountClanInvisible);
}

void MessagesController::CheckHiddenMessagesBecomeVisible(float position, int& counter) {
    // Coming within 10 units of the newest row is enough for the rows below to count as seen.
    if (position <= -HiddenRowsDistance) return;
    counter = 0;
    UpdateNewMessagesCounter();
}

void MessagesController::ScrollToTop() {
    UpdateScrollView(true);
}

void MessagesController::CalculateUnread() {
    const auto unread = [](const Chat::Rows& rows, int64_t seen) {
        // Counted afresh from the rows, so rows that were dropped or erased need no correction. A
        // row with exactly the stored time counts as read.
        return static_cast<int>(
            std::ranges::count_if(rows, [seen](const auto& row) { return row->timestamp.Ticks() > seen; }));
    };
    _newGlobalCountUnread = unread(_globalItems, LastSeen(LastGlobalMessageSeen));
    _newClanCountUnread = unread(_clanItems, LastSeen(LastClanMessageSeen));
}

void MessagesController::UpdateNewMessagesCounter() {
    CalculateUnread();
    if (Registers(ChatState::CLAN)) {
        _newMessagesLegion->SetText(std::to_string(_newClanCountUnread));
        // A tab's badge shows only while that tab is not the active one; the number is written
        // either way.
        _newMessagesLegion->GetObject().Parent()->SetActive(!ClanTabActive() && _newClanCountUnread > 0);
    }
    if (Registers(ChatState::LOCAL | ChatState::GLOBAL)) {
        _newMessagesGlobal->SetText(std::to_string(_newGlobalCountUnread));
        _newMessagesGlobal->GetObject().Parent()->SetActive(!ChatTabActive() && _newGlobalCountUnread > 0);
    }
    // Only the active tab's hidden rows are announced, as the button belongs to the list on show.
    const int hidden = ChatTabActive() ? _newCountGlobalInvisible : ClanTabActive() ? _newCountClanInvisible : 0;
    _newMessagesInChat->SetText(std::to_string(hidden));
    _newMessagesInChat->GetObject().Parent()->SetActive(hidden > 0);
    // The mark in the menu follows the clan's messages alone; unread global ones do not light it.
    if (_newMessagesTopBar) _newMessagesTopBar->SetActive(_newClanCountUnread > 0);
}

// ---- Input, sending and the ban ----

void MessagesController::HandleInputFieldPanel() {
    const ChatState::Type state = _chatState.Get();
    // Without a profile there is no input, since BuildMessage takes the sender from it.
    _inputFieldPanel->SetActive(Profile() && ((state == ChatState::GLOBAL || state == ChatState::LOCAL) ||
                                              (state == ChatState::CLAN && !ClanId().IsEmpty())));
}

void MessagesController::CheckGlobalChatLocked() {
    _noClanPanel->SetActive(false);
    HandleInputFieldPanel();
}

bool MessagesController::CheckClanChatLocked() {
    const bool noClan = ClanId().IsEmpty();
    // The panel is tied to the clan tab because OnClanChanged leads here from any tab. The result
    // tells the caller that there is no clan, whatever the tab.
    _noClanPanel->SetActive(noClan && _chatState.Get() == ChatState::CLAN);
    HandleInputFieldPanel();
    return noClan;
}

void MessagesController::CheckBattleChatLocked() {
    _noClanPanel->SetActive(ClanId().IsEmpty());
    HandleInputFieldPanel();
}

void MessagesController::ShowBan(bool banned) {
    _bannedPanel->GetObject().SetActive(banned);
    // Inactive controls are included, since the panel or parts of it may be hidden when a ban
    // begins or ends.
    for (const Ref<Engine::Control>& control :
         _inputFieldPanel->GetComponentsInChildren<Engine::Control>(Engine::Inactive::Include))
        control->SetInteractable(!banned);
}

bool MessagesController::IsUserBanned() const {
    const auto profile = Profile();
    // A profile without an end time is not banned, and neither is one whose end time has been
    // reached.
    return profile && profile->BannedFromChatUntil() && *profile->BannedFromChatUntil() > App::UtcNow();
}

ChatMessageObject MessagesController::BuildMessage(std::string msg, std::shared_ptr<std::vector<UniqueId>> mentions,
                                                   Kind type) const {
    const auto profile = Profile();
    ChatMessageObject message;
    message.mentions = std::move(mentions);
    message.message = std::make_shared<std::string>(std::move(msg));
    message.type = static_cast<int>(type);
    Chat::SetSender(message, *profile);
    return message;
}

void MessagesController::SendMessage() {
    const std::string text = _inputField->Text();
    // A banned player's words go nowhere, whatever the panel shows.
    if (Text::IsBlank(text) || IsUserBanned()) return;
    // The filter is applied before the message is built, so the unfiltered text is not published.
    // The mentions are read now, while the field still holds the text they belong to.
    const ChatMessageObject message = BuildMessage(
        _blackList->Filter(text), MentionController::GetMentionsList(_inputField->Mentions()), Kind::Normal);
    if (ChatTabActive())
        _chatController->PublishSomething(GlobalTopic(), message);
    else if (ClanTabActive())
        _chatController->PublishSomething(myClanTopic, message);
    _inputField->SetText({});
}

void MessagesController::SendClanWarStateUpdateMessage(bool optIn) {
    if (IsUserBanned()) return;
    // The text is empty: the kind alone says whether the player opted in or out. It goes to the
    // clan's room whichever tab is open.
    _chatController->PublishSomething(myClanTopic,
                                      BuildMessage({}, nullptr, optIn ? Kind::ClanWarOptIn : Kind::ClanWarOptOut));
}

void MessagesController::CheckTermsOfService() {
    // The value is written only on acceptance, so the popup comes back each time the chat opens
    // until then.
    if (Preferences::GetInt(TermsKey) == 1) return;
    // The callback keeps a handle and not this screen's address, because the popup may be answered
    // after the screen is gone. The handle is resolved at that moment, and a missing screen is
    // skipped.
    if (const auto popup = PopupManager::Instance()->ShowScreen<InfoPopupBig>())
        popup->Setup(_termsOfServiceData, [handle = GetHandle()] {
            if (auto* screen = static_cast<MessagesController*>(handle.Get())) screen->AcceptTermsOfService();
        });
}

void MessagesController::AcceptTermsOfService() {
    Preferences::SetInt(TermsKey, 1);
    Preferences::Save();
}

void MessagesController::OpenProfileWindow(UniqueId publicId) {
    if (const auto popup = PopupManager::Instance()->ShowScreen<ProfileAndClanPopUp>()) popup->ShowProfile(publicId);
    Log::Info("Open Profile Window");
}

void MessagesController::OpenReportWindow(UniqueId playerId, std::string message, DateTime timestamp) {
    // The window gets this screen's own ban list, the one Rules hands to AddToList, so a mute made
    // there applies to messages that arrive later.
    if (const auto popup = PopupManager::Instance()->ShowScreen<ReportAbuseWindow>())
        popup->Setup(playerId, std::move(message), timestamp, &_banList);
}
