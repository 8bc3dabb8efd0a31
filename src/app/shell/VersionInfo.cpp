#include "app/shell/VersionInfo.h"

#include "app/services/BuildInfo.h"
#include "base/Fields.h"
#include "engine/ui/Label.h"

DESCRIBE(VersionInfo)

void VersionInfo::OnStarted() {
    using Vexlo::Core::BuildInfo;
    GetComponent<Engine::Label>()->SetText("v" + BuildInfo::AppVersion() + "(" + BuildInfo::BuildNumber() + ")");
}
