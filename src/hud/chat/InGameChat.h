#pragma once
#include "hud/chat/InGameChatMessagesData.h"
#include "presentation/shell/UiTypes.h"

/// A button that sends one message.
class InGameChatMessageButton final : public Engine::Component {
    ENGINE_COMPONENT(InGameChatMessageButton)

public:
    void SetData(const std::vector<InGameChatMessage::EmojiFrame>& emojiFrames, const std::string& message);
    Ref<Engine::Button> GetButton() const { return _button; }

private:
    Ref<Engine::Button> _button;
    Ref<Engine::Image> _emoji;
    Ref<Engine::Label> _messageText;
    std::vector<InGameChatMessage::EmojiFrame> _emojiFrames;
};

/// One line of the history of received messages, which fades out by itself.
class InGameChatMessageHistory final : public Engine::Component {
    ENGINE_COMPONENT(InGameChatMessageHistory)

public:
    Ref<Engine::SceneObject> Container;
    Ref<Engine::AlphaGroup> CanvasGroup;
    Ref<Engine::Tweener> Tween;
    Ref<Engine::Image> Emoji;
    Ref<Engine::Label> PlayerName, MessageText;

    void OnTweenerFinished();
};

/// The quick chat of an online match: a panel of predefined messages for the team or for all, and the last three
/// received. At most five may be sent in any minute.
class InGameChat final : public Engine::Component {
    ENGINE_COMPONENT(InGameChat)

public:
    static constexpr int HistoryLines = 3, SlotsPerMinute = 5;
    static constexpr float CooldownSeconds = 60;

    void ClickedMessagesButton();
    void ClickedMessage(int index);
    /// `playerName` may carry markup of its own; the nick inside it must be escaped already.
    void SetHistoryMessage(const std::string& playerName, int chatMessageIndex);
    void SetContainer(bool open);
    void CheckCooldown();
    bool CanSendMessage() const { return canSendMessage; }
    /// The text of the newest line of the history.
    std::string LastLine() const;

    void OnCreated() override;
    void OnStarted() override;

private:
    Routine Cooldown(float seconds);

    Ref<InGameChatMessagesData> _messagesData;
    Ref<Engine::SceneObject> _historyContainer, _historyTopBar, _historyBottomBar;
    Ref<Engine::SceneObject> historyMessageTemplate, buttonMessageTemplate;
    Ref<Engine::SceneObject> buttonsContainerRoot, buttonsContainerTeam, buttonsContainerEveryone;
    Ref<Engine::Image> BGFill;

    bool canSendMessage = false;
    int poolCounter = 0;
    RoutineHandle cooldownRoutine;
    std::array<double, SlotsPerMinute> playerAvailableMessages{};
    std::vector<Ref<InGameChatMessageHistory>> _historyElements;
    std::vector<Ref<InGameChatMessageButton>> _buttonElements;
    Ref<Engine::Tweener> _historyTopBarTweener, _historyBottomBarTweener;
};
