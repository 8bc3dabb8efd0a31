/*
 * Fills the label once, at start, so the object needs a Label beside this component.
 */
#include "app/shell/VersionInfo.h"

#include "base/Fields.h"
#include "core/services/BuildInfo.h"
#include "engine/ui/Label.h"

DESCRIBE(VersionInfo)

void VersionInfo::OnStarted() {
    using Vexlo::Core::BuildInfo;
    GetComponent<Engine::Label>()->SetText("v" + BuildInfo::AppVersion() + "(" + BuildInfo::BuildNumber() + ")");
}
