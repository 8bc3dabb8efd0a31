/*
 * Carries consent between the application and a plug-in through two layers. The binding object
 * receives the plug-in's messages as text, parses them and raises its own events, which GDPRHelper
 * raises again as its public ones. Queries go the other way, straight through the shared
 * `wrapper`, which the binding fills during Initialize and which stays empty in an editor.
 */
#include "core/services/GDPRHelper.h"

#include "base/Fields.h"
#include "base/Format.h"
#include "engine/scene/FrameLoop.h"
#include "engine/system/Application.h"
#include "platform/plugins/PluginClass.h"

namespace Vexlo::Modules {
namespace {

using Binding = GDPRHelperModule::AndroidGDPRHelperBinding;

std::optional<Platform::PluginClass> wrapper;

// This state is static and outlives the components. If `Initialized` stayed true after the wrapper
// was dropped, Initialize would return at once and never bind it again.
ENGINE_ON_RESET([] {
    wrapper.reset();
    GDPRHelper::Initialized = false;
    GDPRHelper::OnConsentResolvedAction.Clear();
    GDPRHelper::OnShouldAskForConsentUpdatedAction.Clear();
})

} // namespace

DESCRIBE(GDPRHelper, ADDED_BY_CODE)

void GDPRHelper::Initialize() {
    if (Initialized) return;
    const GDPRHelper* helper = &*Instance();
    // Both relays are added before the binding starts, so a message sent during the plug-in's Init
    // is not lost.
    Binding::OnConsentResolvedBindingAction.Add(
        helper, [](GDPRConsentStatus status) { OnConsentResolvedAction.Raise(status); });
    Binding::OnShouldAskForConsentUpdatedBindingAction.Add(
        helper, [](bool shouldAsk) { OnShouldAskForConsentUpdatedAction.Raise(shouldAsk); });
    Binding::Initialize();
    Initialized = true;
}

bool GDPRHelper::ShouldAskForConsent() {
    return wrapper && wrapper->Call<bool>("shouldAskForConsent");
}

void GDPRHelper::GrantConsent() {
    if (wrapper) wrapper->Call("grantConsent");
}

bool GDPRHelper::UserIsInGDPRCountry() {
    return wrapper && wrapper->Call<bool>("userIsInGDPRCountry");
}

GDPRHelper::GDPRConsentStatus GDPRHelper::GetCurrentConsentStatus() {
    if (!wrapper) return GDPRConsentStatus::ConsentUnknown;
    return static_cast<GDPRConsentStatus>(wrapper->Call<int>("getCurrentConsentStatus"));
}

namespace GDPRHelperModule {

DESCRIBE(AndroidGDPRHelperBinding, METHODS(OnConsentResolved, OnShouldAskForConsentUpdated), ADDED_BY_CODE)

void AndroidGDPRHelperBinding::Initialize() {
    // The plug-in addresses its messages to this name, so it is set before Init.
    Instance()->GetObject().SetName("AndroidGDPRHelperBinding");
    if (Engine::Application::IsEditor()) return;
    wrapper.emplace("com.vexlo.libs.gdpr.engine.GDPRHelperWrapper");
    wrapper->Call("Init", Platform::CurrentActivity());
}

void AndroidGDPRHelperBinding::OnConsentResolved(const std::string& text) {
    // The text is the number of the status: "2" becomes ConsentGranted. The values of the enum
    // must therefore stay in step with the plug-in's.
    OnConsentResolvedBindingAction.Raise(static_cast<GDPRHelper::GDPRConsentStatus>(ParseInt(text)));
}

void AndroidGDPRHelperBinding::OnShouldAskForConsentUpdated(const std::string& text) {
    OnShouldAskForConsentUpdatedBindingAction.Raise(ParseBool(text));
}

} // namespace GDPRHelperModule
} // namespace Vexlo::Modules
