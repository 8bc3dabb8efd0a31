#pragma once
#include "base/NotBuilt.h"
#include "hud/FeedbackMessage.h"

/// Banners and lines of points.
struct FeedbackMessages {
    static void ShowMessage(FeedbackMessage, FeedbackAnimation) { NOT_BUILT("FeedbackMessages::ShowMessage"); }
    static void EarnPoints(FeedbackMessage, int /*quantity*/) { NOT_BUILT("FeedbackMessages::EarnPoints"); }
    static void RegisterKill() { NOT_BUILT("FeedbackMessages::RegisterKill"); }
};
