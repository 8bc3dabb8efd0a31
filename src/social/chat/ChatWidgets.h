#pragma once
#include "base/DateTime.h"
#include "core/UniqueId.h"
#include "presentation/shell/PopupWindow.h"
#include "presentation/shell/TabButton.h"
#include "presentation/shell/UiTypes.h"
#include "server/api/AbuseReason.h"

#include <functional>

class PlayerBanList;

namespace Vexlo::Modules {
class LocalizedText;
}

/// The popup that holds the chat. It tells the chat when it has finished opening and closing.
class ChatPopUpWindow final : public PopupWindow {
    ENGINE_COMPONENT(ChatPopUpWindow)

public:
    std::function<void()> EventOnOpenTransitionFinished, EventOnCloseTransitionFinished;

private:
    void OnShow() override;
    void OnHide() override;
};

/// How long the player's chat ban still lasts.
class ChatBanBlockPanel final : public Engine::Component {
    ENGINE_COMPONENT(ChatBanBlockPanel)

public:
    /// Shows no time beyond a year.
    void UpdateRemaningTime(TimeSpan remaning);

private:
    void OnStarted() override;

    Ref<Vexlo::Modules::LocalizedText> _bannedEndTimeText;
};

/// The chat screen's tabs.
enum class ChatTab { Chat, Clan };

/// One look of a chat tab: it hides itself when told that it is selected, for the other look to show.
class ChatTabButton final : public TabButton<ChatTab> {
    ENGINE_COMPONENT(ChatTabButton)

public:
    using ChatTabs = ChatTab;

    void Selected(bool selected) override;
};

/// The clan's unread mark outside the chat, on the menu's top bar. The chat screen shows and hides it.
class ChatUnreadMark final : public Engine::Component {
    ENGINE_COMPONENT(ChatUnreadMark)

public:
    /// The one in the menu, if any.
    static Ref<Engine::SceneObject> Find();
};

/// One reason that a report can give.
class AbuseReasonItem final : public Engine::Component {
    ENGINE_COMPONENT(AbuseReasonItem)

public:
    Event<AbuseReason> EventItemSelected;

    AbuseReason ItemReason() const { return _reason; }
    void Selected(bool selected);
    /// The entry's button.
    void OnPointerClick();

private:
    AbuseReason _reason = AbuseReason::RealLifeThreat;
    Ref<Engine::SceneObject> _selectedBg;
};

/// Reports a message to the game server, or mutes its sender on this device.
class ReportAbuseWindow final : public PopupWindow {
    ENGINE_COMPONENT(ReportAbuseWindow)

public:
    /// At each showing: no reason is chosen, and nothing can be sent until one is.
    void Setup(UniqueId player, std::string message, DateTime timestamp, PlayerBanList* banList);
    void ItemSelected(AbuseReason reason);
    void ReportAbuse();
    void MuteUser(int muteHours);

private:
    void OnCreated() override;

    Ref<Engine::SceneObject> _content;
    Ref<Engine::Button> _submitButton;
    std::vector<Ref<AbuseReasonItem>> _items;
    std::optional<AbuseReason> _selected;
    UniqueId _selectedPlayer;
    std::string _message;
    DateTime _timestamp;
    PlayerBanList* _banList = nullptr;
};
