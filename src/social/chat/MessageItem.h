#pragma once
#include "base/DateTime.h"
#include "base/Event.h"
#include "core/UniqueId.h"
#include "data/Seniority.h"
#include "engine/math/Vector.h"
#include "engine/ui/RecyclingList.h"
#include "presentation/shell/UiTypes.h"
#include "social/chat/ChatMessages.h"

namespace Clan {
struct Icon;
struct Squad;
} // namespace Clan

class ClanBadge;
class MessageItem;

/// The row template's root: the list recycles these.
class MessageCell final : public Engine::ListCell {
    ENGINE_COMPONENT(MessageCell)

public:
    Ref<MessageItem> Item() const { return _item; }

private:
    Ref<MessageItem> _item;
};

/// The menu that a tap on another player's message opens.
class MessageItemOptions final : public Engine::Component {
    ENGINE_COMPONENT(MessageItemOptions)

public:
    void Open(const std::string& playerName);
    /// Closes the menu when a press lands outside it.
    void CheckIfUserClickedOutside(Vector2 point);
    bool InsideCorners(const Engine::LayoutRect& rect, Vector2 position) const;

private:
    void OnFrame() override;

    Ref<MessageItem> _item;
    Ref<Engine::Label> _playerName;
    Ref<Engine::LayoutRect> _rect;
};

/// One row of the chat: a player's message, a clan notice or a squad.
class MessageItem final : public Engine::Component {
    ENGINE_COMPONENT(MessageItem)

public:
    /// The longest text shown, in UTF-16 units.
    static constexpr int MaxLength = Chat::MaxTextLength;
    /// A squad's row: its title above the places of its members.
    static constexpr float SquadHeight = 260;

    struct MessageInfo {
        UniqueId messageId;
        DateTime timestamp;
        std::string playerName;
        UniqueId requestorPublicID, playerPublicID;
        int league = 0, rank = 0;
        /// Null when the sender has no clan.
        std::shared_ptr<std::string> legionName;
        UniqueId clanID;
        std::shared_ptr<Clan::Icon> icon;
        std::string message;
        int type = 0;
        bool showDialog = false, hideClanInfo = false;
        Seniority seniority = Seniority::undefined;
        std::shared_ptr<Clan::Squad> squad;
    };

    /// One place of a squad row.
    struct SquadMemberUI {
        DESCRIBED(SquadMemberUI)
        Ref<Engine::Label> memberName, waiting;
        Ref<Engine::SceneObject> on, off;
    };

    /// Lays the row out for the record, which it keeps and cleans.
    void SetUp(const std::shared_ptr<MessageInfo>& info);
    const std::shared_ptr<MessageInfo>& Info() const { return _messageInfo; }

    Event<UniqueId> EventOpenProfile;
    Event<UniqueId, std::string, DateTime> EventReportClicked;
    Event<MessageItem&> EventJoinSquadClicked, EventLeaveClicked;

    /// Joining also needs the player to be in no squad.
    void SetJoinButtonInteractable(bool interactable);
    void SetLeaveButtonInteractable(bool interactable);
    void JoinSquadClicked() { EventJoinSquadClicked.Raise(*this); }
    void LeaveSquadClicked() { EventLeaveClicked.Raise(*this); }

    void MessageClicked();
    void OpenProfileClicked();
    void ReportClicked();
    void DisableButton();
    /// A little later, so that the tap that closed the menu does not open it again.
    void EnableButton();

private:
    bool IsOwn() const;
    void LayOutNotice();
    void LayOutMessage(bool own);
    void ShowClan();
    void ShowSquad();
    Routine EnableButtonDelay();

    Ref<Engine::Label> _name, _date, _clanName, _message;
    Ref<LocalizationKey> _noClanKey;
    Ref<Engine::Image> _rank;
    Ref<ClanBadge> _clanBadge;
    Ref<Engine::SceneObject> _playerInfo, _bgOwnPlayer, _bgOtherPlayer, _bgSquad, _bgOtherPositive, _bgOtherNegative,
        _messageGlow;
    Color _defaultOwnTextColor = Color::Black, _defaultOtherTextColor = Color::Black, _positiveTextColor = Color::White,
          _negativeTextColor = Color::White;
    Ref<Engine::SceneObject> _askToJoinPanel, _squadPanel;
    Ref<Engine::Button> _joinSquad, _leaveSquad;
    std::vector<SquadMemberUI> _squadMembers;
    Ref<MessageItemOptions> _optionsMenu;
    Ref<Engine::LayoutRect> _messageRect;
    Ref<Engine::Button> _messageButton;
    std::shared_ptr<MessageInfo> _messageInfo;
};
