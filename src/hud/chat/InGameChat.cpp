/*
 * Runs the quick chat panel on a player's device, from building its buttons and history lines to
 * limiting how often messages go out. A click passes the message's index to InGameChatManager,
 * closes the panel and uses up a time slot; when no slot is left, a routine blocks the panel and
 * fills BGFill until the oldest one expires. Lines to show come in through SetHistoryMessage,
 * which reuses a ring of lines made in OnCreated. The index into _messagesData ties buttons,
 * sending and history together.
 */
#include "hud/chat/InGameChat.h"

#include "engine/ui/Button.h"
#include "hud/chat/InGameChatManager.h"
#include "match/manager/MatchManager.h"
#include "presentation/shell/UiKit.h"

using namespace Engine;

DESCRIBE(InGameChatMessageButton, FIELDS(_button, _emoji, _messageText))
DESCRIBE(InGameChatMessageHistory, FIELDS(Container, CanvasGroup, Tween, Emoji, PlayerName, MessageText),
         METHODS(OnTweenerFinished))
DESCRIBE(InGameChat,
         FIELDS(_messagesData, _historyContainer, _historyTopBar, _historyBottomBar, historyMessageTemplate,
                buttonMessageTemplate, buttonsContainerRoot, buttonsContainerTeam, buttonsContainerEveryone, BGFill),
         PROPERTIES(CanSendMessage, LastLine), METHODS(ClickedMessagesButton, ClickedMessage))

void InGameChatMessageButton::SetData(const std::vector<InGameChatMessage::EmojiFrame>& emojiFrames,
                                      const std::string& message) {
    _emojiFrames = emojiFrames;
    _messageText->SetText(message);
    // A message without frames leaves the sprite that the button template came with.
    if (!emojiFrames.empty()) _emoji->SetSprite(emojiFrames.front().sprite);
}

void InGameChatMessageHistory::OnTweenerFinished() {
    GetObject().SetActive(false);
}

void InGameChat::OnCreated() {
    // Ends before any line or button is made, so _historyElements stays empty and LastLine has to
    // check for that.
    if (MatchManager::IsSinglePlayer()) return GetObject().SetActive(false);
    for (int line = 0; line < HistoryLines; ++line) {
        const Ref<SceneObject> made = Instantiate(historyMessageTemplate, _historyContainer);
        made->SetActive(false);
        _historyElements.push_back(made->GetComponent<InGameChatMessageHistory>());
    }
    poolCounter = 0;
    _historyTopBarTweener = _historyTopBar->GetComponent<Tweener>();
    _historyBottomBarTweener = _historyBottomBar->GetComponent<Tweener>();
    _historyBottomBar->MoveToLast();

    const auto& messages = _messagesData->messages;
    for (size_t i = 0; i < messages.size(); ++i) {
        const InGameChatMessage& message = messages[i];
        const Ref<SceneObject> parent =
            message.targetTeam == InGameChatMessage::TargetTeam::Mine ? buttonsContainerTeam : buttonsContainerEveryone;
        const Ref<InGameChatMessageButton> button =
            Instantiate(buttonMessageTemplate, parent)->GetComponent<InGameChatMessageButton>();
        button->GetObject().SetActive(true);
        button->SetData(message.emojiFrames, message.localizationKey->GetLocalized());
        // The index is captured by value, since the loop has moved on by the time of a click.
        button->GetButton()->onClick.Add([chat = Ref(this), i] {
            if (chat) chat->ClickedMessage(static_cast<int>(i));
        });
        _buttonElements.push_back(button);
    }
    // ClickedMessage asks for an age above 60 seconds, so a slot stamped exactly 60 seconds ago is
    // free as soon as the clock moves on.
    playerAvailableMessages.fill(Time::RealNow() - CooldownSeconds);
}

void InGameChat::OnStarted() {
    canSendMessage = true;
}

void InGameChat::ClickedMessagesButton() {
    if (canSendMessage) SetContainer(!buttonsContainerRoot->ActiveSelf());
}

void InGameChat::SetContainer(bool open) {
    buttonsContainerRoot->SetActive(open);
}

void InGameChat::ClickedMessage(int index) {
    InGameChatManager::SendMessage_Client(static_cast<uint32_t>(index));
    SetContainer(false);
    const double now = Time::RealNow();
    for (double& slot : playerAvailableMessages)
        if (now - slot > CooldownSeconds) {
            slot = now;
            break;
        }
    CheckCooldown();
}

// Blocks sending only if no slot is free. With slots used 50, 40, 30, 20 and 0 seconds ago, oldest
// ends at 50 and the wait is 60 - 50 = 10 seconds; a single slot older than 60 seconds returns
// early.
void InGameChat::CheckCooldown() {
    const double now = Time::RealNow();
    double oldest = 0;
    for (const double slot : playerAvailableMessages) {
        if (now - slot > CooldownSeconds) return;
        oldest = std::max(oldest, now - slot);
    }
    // An earlier wait must end first, or two routines would both write the fill and
    // canSendMessage.
    cooldownRoutine.Stop();
    cooldownRoutine = StartRoutine(Cooldown(static_cast<float>(CooldownSeconds - oldest)));
}

Routine InGameChat::Cooldown(float seconds) {
    canSendMessage = false;
    BGFill->SetFillAmount(0);
    for (float elapsed = 0; elapsed < seconds;) {
        co_await NextFrame{};
        elapsed += Time::Delta();
        BGFill->SetFillAmount(std::min(elapsed / seconds, 1.0f));
    }
    BGFill->SetFillAmount(1);
    canSendMessage = true;
}

void InGameChat::SetHistoryMessage(const std::string& playerName, int chatMessageIndex) {
    const auto& messages = _messagesData->messages;
    if (chatMessageIndex < 0 || chatMessageIndex >= std::ssize(messages)) return;
    const InGameChatMessage& message = messages[static_cast<size_t>(chatMessageIndex)];
    const Ref<InGameChatMessageHistory> line = _historyElements.at(static_cast<size_t>(poolCounter));
    poolCounter = (poolCounter + 1) % HistoryLines;

    line->GetObject().SetActive(true);
    line->PlayerName->SetText(playerName);
    if (!message.emojiFrames.empty()) line->Emoji->SetSprite(message.emojiFrames.front().sprite);
    line->MessageText->SetText(message.localizationKey->GetLocalized());
    line->CanvasGroup->SetAlpha(0);
    line->Tween->Replay();
    line->GetObject().MoveToLast();
    for (const Ref<Tweener> bar : {_historyTopBarTweener, _historyBottomBarTweener})
        if (bar) bar->Replay();
    _historyBottomBar->MoveToLast();
}

std::string InGameChat::LastLine() const {
    if (_historyElements.empty()) return "";
    // poolCounter is the line to be written next, so the newest is the one before it. Adding
    // HistoryLines keeps the remainder from going negative: at 0, (0 + 3 - 1) % 3 is 2.
    const auto& line = _historyElements[static_cast<size_t>((poolCounter + HistoryLines - 1) % HistoryLines)];
    return line->GetObject().ActiveSelf() ? line->PlayerName->PlainText() + " " + line->MessageText->Text() : "";
}
