#pragma once
#include "engine/ui/RecyclingList.h"
#include "presentation/shell/InfoPopupData.h"
#include "social/chat/ChatFilters.h"
#include "social/chat/ChatRows.h"
#include "social/chat/ChatWidgets.h"
#include "social/clans/ClanSquadRows.h"
#include "social/clans/IClanSquadRows.h"
#include "social/mqtt/MqttTypes.h"

class ChatController;
class ChatBanBlockPanel;
class ChatPopUpWindow;

namespace Vexlo::Modules::Mentions {
class VexloMentionsInputField;
}

/// The chat screen: the world or language room on one tab, the clan's room on the other. It keeps a list of rows for
/// each, merges history and live messages into them, counts what is unread, and sends the player's messages.
class MessagesController final : public Engine::Component,
                                 public Engine::IListSource,
                                 public IClanSquadRows,
                                 public ITabListener<ChatTab> {
    ENGINE_COMPONENT(MessagesController)

public:
    using ChatTabs = ChatTabButton::ChatTabs;
    using ConnectionState = ChatMqtt::MqttConnectionState;

    /// The texts of one kind of clan notice.
    struct MessageType {
        DESCRIBED(MessageType)
        int type = 0;
        std::vector<Ref<LocalizationKey>> defaultMessage;
    };

    static constexpr std::string_view clanTopicBase = "chat/torvane/room/";
    /// The clan room in use, shared by every chat screen; empty while none is subscribed.
    static inline std::string myClanTopic;

    int GetNumberOfCells(Engine::RecyclingList& list) override;
    float GetCellViewSize(Engine::RecyclingList& list, int dataIndex) override;
    Ref<Engine::ListCell> GetCellView(Engine::RecyclingList& list, int dataIndex, int cellIndex) override;

    void SelectTab(ChatTabs tab) override;
    void SelectChatTab() { SelectTab(ChatTabs::Chat); }
    void SelectClanTab() { SelectTab(ChatTabs::Clan); }
    void ToggleRegionWorldChat();
    void SendMessage();
    void SendClanWarStateUpdateMessage(bool optIn);
    void SetBothInactive();
    void SetFriendlyBattleActive();
    void AcceptTermsOfService();
    void ScrollToTop();

    const Chat::Rows& GlobalItems() const { return _globalItems; }
    const Chat::Rows& ClanItems() const { return _clanItems; }
    std::string CurrentGlobalTopic() const { return _currentGlobalTopic; }
    int UnreadGlobal() const { return _newGlobalCountUnread; }
    int UnreadClan() const { return _newClanCountUnread; }

    // The clan's squads, as rows of the clan room; the clan screen hands them over.
    void AddSquadMessageToClan(std::shared_ptr<Clan::Squad> squad) override;
    void UpdateSquadMessageToClan(std::shared_ptr<Clan::Squad> squad) override;
    void RemoveSquadMessageToClan(UniqueId squadId) override;
    void JoinSquad(MessageItem& item);
    void LeaveSquad(MessageItem& item);
    /// The squad bar's controls.
    void CreateSquadFromBar();
    void LeaveSquadFromBar();
    void UpdateClanSquadButtons();

private:
    void OnStarted() override;
    void OnFrame() override;
    void OnDestroyed() override;

    std::string GlobalTopic() const;
    bool ChatTabActive() const;
    bool ClanTabActive() const;
    Chat::RowRules Rules(bool maskLinks) const;
    std::string NoticeText(Chat::ChatMessageObject::ChatMessageType kind, int index,
                           const std::vector<std::string>& arguments) const;

    void ConnectToGlobal(bool forceConnection);
    void DisconnectGlobal();
    void ConnectToClan();
    void DropClanTopic();
    bool NeedReconnectClan() const;
    void OnClanChanged();
    void UnsubscribedClanChat();
    void InitActiveTab();
    void SetGlobalActive();
    void SetClanActive();
    void OnMqttConnectionStateChanged(ConnectionState previous, ConnectionState current);
    void OnServerSyncDone();
    void DisableUIUpdate();
    void UpdateReconnectingPanel();
    void UpdateLocalGlobalButtons();

    void AddMessageGlobal(const Chat::ChatMessage& message);
    void AddMessageClan(const Chat::ChatMessage& message);
    void GlobalHistoryReceived(const std::vector<Chat::ChatMessage>& messages);
    void ClanHistoryReceived(const std::vector<Chat::ChatMessage>& messages);
    int AddHistory(Chat::Rows& rows, const std::vector<Chat::ChatMessage>& messages, bool maskLinks);
    void RemoveTriggerMessage(Chat::Rows& rows, const Chat::ChatMessage& message);
    void ClearGlobalMessages();
    void ClearClanMessages();
    void ForceClearClanChat();

    const Chat::Rows& ActiveRows() const;
    void UpdateScrollView(bool scroll);
    /// How far the view is from the newest row, in layout units: 0 there, negative when scrolled back.
    float ReadingPosition() const;
    void SetReadingPosition(float position);
    void CountHiddenMessagesClan(float position, int newMessages, int& counter);
    /// Moves the view by the height of the newest rows, times `mult`.
    void AdjustScroll(float position, int newMessages, float mult);
    void CheckHiddenMessagesBecomeVisible(float position, int& counter);
    void OnScroll();
    void CalculateUnread();
    void UpdateNewMessagesCounter();
    ClanSquadRows<Chat::MessageInfo> SquadRowsOf();
    Routine JoinSquadTask(Ref<MessageItem> item, std::shared_ptr<Clan::Squad> squad);
    Routine LeaveSquadTask(Ref<MessageItem> item, UniqueId squadId);
    Routine CreateSquadTask();
    Routine LeaveSquadOnPreBattlePopUp();

    void HandleInputFieldPanel();
    void CheckGlobalChatLocked();
    bool CheckClanChatLocked();
    void CheckBattleChatLocked();
    bool Registers(int channels) const { return (_registerChats & channels) != 0; }
    bool IsUserBanned() const;
    /// The ban panel over the list, and the input row at rest beneath it, so that no press seems to be lost.
    void ShowBan(bool banned);
    void CheckTermsOfService();
    Chat::ChatMessageObject BuildMessage(std::string msg, std::shared_ptr<std::vector<UniqueId>> mentions,
                                         Chat::ChatMessageObject::ChatMessageType type) const;
    void OpenProfileWindow(UniqueId publicId);
    void OpenReportWindow(UniqueId playerId, std::string message, DateTime timestamp);

    /// The channels that this screen handles, as `ChatState::Type` flags.
    int _registerChats = ChatState::LOCAL | ChatState::GLOBAL | ChatState::CLAN;
    Ref<ChatController> _chatController;
    Ref<MessageCell> _messageItem;
    Ref<Engine::Label> _messageBoxText;
    int _maxMessages = 50;
    /// A squad's row: the text with one {0} for the match type, and the two types.
    Ref<LocalizationKey> _squadKey, _rankedMatchKey, _casualMatchKey;
    Ref<LocalizationKey> _joinSquadErrorTitle, _joinSquadErrorDescription;
    Ref<class GameModes> _gameModes;
    Ref<Engine::SceneObject> _createSquadButton, _leaveSquadButton;
    bool _creatingSquad = false, _leavingCurrentSquad = false;
    Ref<Vexlo::Modules::Mentions::VexloMentionsInputField> _inputField;
    Ref<Engine::SceneObject> _inputFieldPanel;
    Ref<ChatPopUpWindow> _messageWindow;
    Ref<Engine::Label> _newMessagesInChat, _newMessagesGlobal, _newMessagesLegion;
    /// The clan's unread mark on the top bar, where there is one.
    Ref<Engine::SceneObject> _newMessagesTopBar;
    Ref<ChatBanBlockPanel> _bannedPanel;
    Ref<Engine::SceneObject> _noClanPanel, _reconnectingPanel;
    std::vector<MessageType> _messageTypes;
    Ref<Engine::RecyclingList> _recyclingList;
    Ref<Engine::SceneObject> _regionPanel, _worldPanel;
    Ref<Engine::Label> _regionLabel, _worldLabel;
    InfoPopupData _termsOfServiceData;
    std::vector<Ref<ChatTabButton>> _chatSelectedTabs, _chatNotSelectedTabs;

    Chat::Rows _globalItems, _clanItems;
    int _newGlobalCount = 0, _newClanCount = 0, _newCountGlobalInvisible = 0, _newCountClanInvisible = 0,
        _newGlobalCountUnread = 0, _newClanCountUnread = 0;
    bool _banned = false, _shouldResubscribe = false;
    std::unique_ptr<ChatBlackList> _blackList;
    PlayerBanList _banList;
    float _cellHeight = 0;
    std::string _currentGlobalTopic;
    ChatState _chatState;
    float _lastScroll = 0;
};
