/*
 * On start, hooks the button on its object so that each click passes this component's identifier
 * to the analytics state.
 */
#include "services/analytics/AnalButton.h"

#include "base/Fields.h"
#include "engine/ui/Button.h"
#include "services/analytics/Analytics.h"

DESCRIBE(AnalButton, FIELDS(_analyticsIdentifier))

void AnalButton::OnStarted() {
    GetComponent<Engine::Button>()->onClick.Add(this,
                                                [this] { Analytics::SetLastButtonClicked(_analyticsIdentifier); });
}
