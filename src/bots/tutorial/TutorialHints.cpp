#include "bots/tutorial/TutorialHints.h"

#include "base/Fields.h"
#include "base/Text.h"
#include "ui/UiKit.h"

DESCRIBE(TutorialMessage::Step, OPTIONAL(_incomplete, _complete, _effect))
DESCRIBE(TutorialMessage, FIELDS(_message), OPTIONAL(_steps))
DESCRIBE(HelperThumb)

void TutorialMessage::OnCreated() {
    for (const Step& step : _steps) {
        if (step._incomplete) step._incomplete->SetActive(true);
        if (step._complete) step._complete->SetActive(false);
    }
}

void TutorialMessage::SetMessage(const std::string& message) {
    _message->SetText(Text::ToUpper(message));
}

void TutorialMessage::CompleteStep(uint32_t step) {
    if (step >= _steps.size()) return;
    const Step& done = _steps[step];
    if (done._incomplete) done._incomplete->SetActive(false);
    if (done._complete) done._complete->SetActive(true);
    if (done._effect) {
        done._effect->ResetToBeginning();
        done._effect->PlayForward();
    }
}
