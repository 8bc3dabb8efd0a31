#pragma once

/// Vibration. A desktop has none.
namespace HapticPlugin {

enum class HapticFeedbackKind { Short = 0, Regular = 1, Long = 2 };

inline void TriggerFeedback(HapticFeedbackKind) {}
inline void SetEnabled(bool) {}
inline bool IsSupported() {
    return false;
}
inline bool IsEnabled() {
    return false;
}

} // namespace HapticPlugin
