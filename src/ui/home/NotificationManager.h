#pragma once
#include <string>

/// The banners and toasts of the menu.
class NotificationManager {
public:
    static void ShowToast(const std::string& text);
    /// A quest moved from `from` to `to` of `total` points.
    static void ShowQuestProgress(const std::string& title, int from, int to, int total, bool isVip);
};
