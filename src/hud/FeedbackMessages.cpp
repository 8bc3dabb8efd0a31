/*
 * Turns notable moments of the match into on-screen text through the one registered instance. Of
 * the static calls that forward to it, ShowMessage and EarnPoints do nothing while messages are
 * muted, whereas RegisterKill still counts and leaves the muting to the ShowMessage it calls.
 * Texts come from translatedMessages, and a kind without an entry there is ignored. Points and
 * kills each keep a running count that a delayed reset clears.
 */
#include "hud/FeedbackMessages.h"

#include "base/Text.h"
#include "hud/HudAudioPlayer.h"
#include "presentation/shell/UiKit.h"

using namespace Engine;

DESCRIBE(FeedbackMessages::Translation, FIELDS(message, key))
DESCRIBE(FeedbackMessages,
         FIELDS(bg, particles, icon, pointsPool, titleText, pointsTotalText, playables, translatedMessages),
         PROPERTIES(DontShowMessages, MessageTranslated, AccumulatedPoints, KilledInARow),
         METHODS(ResetMultikill, ResetAccumulation))

void FeedbackMessages::OnCreated() {
    // A second instance gives way before it fills its lists, which therefore stay empty in it.
    if (_instance && _instance != Ref(this)) return Destroy(Ref<Component>(this));
    _instance = this;
    for (const Ref<SceneObject> line : pointsPool) {
        pointsTexts.push_back(line->GetComponentInChildren<Label>(Inactive::Include));
        // Pushed even if null, so that one index fits pointsPool, pointsTexts and pointsTweeners
        // alike; Earn tests for the null.
        pointsTweeners.push_back(line->GetComponent<TweenAlpha>());
    }
    pointsTotalTweeners = pointsTotalText->GetComponentsInChildren<Tweener>(Inactive::Include);
}

void FeedbackMessages::OnDestroyed() {
    CancelCall(&FeedbackMessages::ResetAccumulation);
    // A second one that gave way must not silence the first.
    if (_instance == Ref(this)) _instance = nullptr;
}

void FeedbackMessages::ShowMessage(Message message, AnimationType animationType) {
    if (_instance && !_instance->_dontShowMessages) _instance->Show(message, animationType);
}

void FeedbackMessages::EarnPoints(Message message, int pointsQuantity) {
    if (_instance && !_instance->_dontShowMessages) _instance->Earn(message, pointsQuantity);
}

void FeedbackMessages::RegisterKill() {
    if (_instance) _instance->Register();
}

const FeedbackMessages::Translation* FeedbackMessages::TranslationOf(Message message) const {
    for (const Translation& translation : translatedMessages)
        if (translation.message == message) return &translation;
    return nullptr;
}

void FeedbackMessages::Show(Message message, AnimationType animationType) {
    const Translation* translation = TranslationOf(message);
    if (!translation) return;
    const bool revenge = animationType == AnimationType::Revenge;
    bg->SetActive(animationType == AnimationType::Level_3);
    particles->SetActive(animationType == AnimationType::Level_2 || animationType == AnimationType::Level_3);
    icon->SetActive(revenge);

    messageTranslated = Text::ToUpper(translation->key->GetLocalized());
    titleText->SetText(messageTranslated);
    const Ref<Tweener> timeline = playables.at(revenge ? 1 : 0);
    // One banner at a time: the other timeline stops where it starts, so that it hides nothing of this one.
    for (const Ref<Tweener> other : playables)
        if (other != timeline) {
            other->SetEnabled(false);
            other->SetToStart();
        }
    timeline->GetObject().SetActive(true);
    // Back to the start first, so that a banner still playing begins anew for the next message.
    timeline->SetToStart();
    timeline->Replay();

    switch (message) {
    case Message::Kill_Headshot: return HudAudioPlayer::PlayFeedbackHeadShot();
    case Message::Kill_Double: return HudAudioPlayer::PlayFeedbackDoubleKill();
    case Message::Kill_Triple: return HudAudioPlayer::PlayFeedbackTripleKill();
    case Message::Kill_Quadra: return HudAudioPlayer::PlayFeedbackQuadraKill();
    case Message::Kill_Multi: return HudAudioPlayer::PlayFeedbackMultiKill();
    default: return;
    }
}

void FeedbackMessages::Earn(Message message, int points) {
    const Translation* translation = TranslationOf(message);
    // Returns before the sum is touched: points of a kind without a text do not count toward the
    // total.
    if (!translation || pointsPool.empty()) return;
    const size_t line = static_cast<size_t>(poolerIndex);
    pointsTexts.at(line)->SetText(Text::ToUpper(translation->key->GetLocalized()) + "  " + ToText(points));
    pointsPool[line]->SetActive(true);
    pointsPool[line]->MoveToLast();
    if (const Ref<Tweener> fade = pointsTweeners.at(line)) fade->Replay();
    // Lines are reused in turn: with three of them the index runs 0, 1, 2, 0, so the fourth award
    // overwrites the oldest text.
    poolerIndex = (poolerIndex + 1) % static_cast<int>(pointsPool.size());

    accumulatedPoints += points;
    // Holds from the second award on: 100 alone gives 100 > 100 and shows no total, a further 50
    // gives 150 > 50 and shows "+ 150".
    if (accumulatedPoints > points) {
        pointsTotalText->SetText("+ " + ToText(accumulatedPoints));
        for (const Ref<Tweener> tween : pointsTotalTweeners) tween->Replay();
    }
    // Restarting the timer makes the window run from the latest award, not the first.
    CancelCall(&FeedbackMessages::ResetAccumulation);
    CallAfter(delay_pointsAccumulation, &FeedbackMessages::ResetAccumulation);
}

void FeedbackMessages::Register() {
    // The count before this kill: 0 shows nothing, 1 makes the second kill a double, and from 4 up
    // every kill repeats the multi-kill banner.
    const int previous = std::exchange(killedInARow, killedInARow + 1);
    if (previous == 1) ShowMessage(Message::Kill_Double, AnimationType::Level_2);
    if (previous == 2) ShowMessage(Message::Kill_Triple, AnimationType::Level_3);
    if (previous == 3) ShowMessage(Message::Kill_Quadra, AnimationType::Level_3);
    if (previous >= 4) ShowMessage(Message::Kill_Multi, AnimationType::Level_3);
    CancelCall(&FeedbackMessages::ResetMultikill);
    CallAfter(delay_multiKill, &FeedbackMessages::ResetMultikill);
}
