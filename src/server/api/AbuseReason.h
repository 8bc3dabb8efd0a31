/*
 * Defines the reasons for an abuse report as an enum with registered names.
 */
#pragma once
#include "base/Enum.h"

/// Sent as its name with a lower-case initial.
enum class AbuseReason {
    RealLifeThreat,
    ChildSolicitationOrViolence,
    SexualObsceneOrVulgarContent,
    HateSpeechOrDerogatoryReligiousReferences,
    HarassmentOrStalking,
    SpamOrAdvertising,
    CheatOrHackInfo,
    OffensiveLanguageOrContent,
    ScrollingOrExcessiveChat,
};
// Has to list the same names as the enum. SpamOrAdvertising, for example, is sent as
// spamOrAdvertising, so renaming a value changes what the server receives.
ENUM_NAMES(AbuseReason, RealLifeThreat, ChildSolicitationOrViolence, SexualObsceneOrVulgarContent,
           HateSpeechOrDerogatoryReligiousReferences, HarassmentOrStalking, SpamOrAdvertising, CheatOrHackInfo,
           OffensiveLanguageOrContent, ScrollingOrExcessiveChat)
