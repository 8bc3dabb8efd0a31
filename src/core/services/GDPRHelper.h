#pragma once
#include "core/Singleton.h"

namespace Vexlo::Modules {

/// The user's data-protection consent, as the consent plug-in reports it.
class GDPRHelper final : public AutoCreateManager<GDPRHelper> {
    ENGINE_COMPONENT(GDPRHelper)

public:
    enum class GDPRConsentStatus {
        ConsentUnknown = 0,
        ConsentNotApplicable = 1,
        ConsentGranted = 2,
        ConsentNotGranted = 3,
    };

    static inline Event<GDPRConsentStatus> OnConsentResolvedAction;
    static inline Event<bool> OnShouldAskForConsentUpdatedAction;
    static inline bool Initialized = false;

    static void Initialize();

    /// Until the plug-in is bound these answer false or unknown, and do nothing.
    static bool ShouldAskForConsent();
    static void GrantConsent();
    static bool UserIsInGDPRCountry();
    static GDPRConsentStatus GetCurrentConsentStatus();
};

namespace GDPRHelperModule {

/// Receives the plug-in's messages, which are addressed to its object's name.
class AndroidGDPRHelperBinding final : public AutoCreateManager<AndroidGDPRHelperBinding> {
    ENGINE_COMPONENT(AndroidGDPRHelperBinding)

public:
    static inline Event<GDPRHelper::GDPRConsentStatus> OnConsentResolvedBindingAction;
    static inline Event<bool> OnShouldAskForConsentUpdatedBindingAction;

    static void Initialize();

    void OnConsentResolved(const std::string& text);
    void OnShouldAskForConsentUpdated(const std::string& text);
};

} // namespace GDPRHelperModule
} // namespace Vexlo::Modules
