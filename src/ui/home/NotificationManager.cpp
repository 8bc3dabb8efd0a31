/*
 * Both calls leave their arguments unused and go straight to NOT_BUILT with a label.
 */
#include "ui/home/NotificationManager.h"

#include "base/NotBuilt.h"

void NotificationManager::ShowToast(const std::string&) {
    NOT_BUILT("NotificationManager::ShowToast");
}

void NotificationManager::ShowQuestProgress(const std::string&, int, int, int, bool) {
    NOT_BUILT("NotificationManager::ShowNotification");
}
