#pragma once
#include "base/DateTime.h"
#include "core/services/ModuleData.h"

#include <vector>

namespace Vexlo::Modules {

struct GameNotification {
    DESCRIBED(GameNotification)
    std::string Message;
    std::string Title;
    /// The notification's tag.
    std::string AnalyticsId;

    // Shown with a picture, downloaded or packaged.
    std::string PictureTitle;
    std::string PictureText;
    std::string PictureUrl;
    std::string PictureName;
    std::string PictureExtension;

    // The custom layout.
    std::string BackgroundImage;
    std::string BackgroundIcon;
    std::string NotificationIcon;
    std::string TitleColor;
    std::string DescriptionColor;

    DateTime FireUtcDate;
};

namespace NotificationsModule {

class NotificationsData final : public ModuleData {
    DESCRIBED(NotificationsData)

public:
    struct NotificationsConfig {
        DESCRIBED(NotificationsConfig)
        bool Enable = true;
        bool PushEnable = true;
        bool LocalEnable = true;
        bool RetentionEnable = true;
        std::vector<GameNotification> RetentionNotifications;
        std::vector<int> RetentionDays = {1, 2, 3, 4, 5, 6, 7, 8};
    };

    static NotificationsData& Data() { return Held<NotificationsData>(); }

    /// The default for the remote configuration's section.
    NotificationsConfig Config;
    std::string ProjectId;
    std::string GoogleCloudManagerAppId;
    std::string PushAuthUser;
    std::string PushAuthPass;
    /// Reschedule on start, pause, resume and quit.
    bool useAutomaticScheduling = true;
};

} // namespace NotificationsModule
} // namespace Vexlo::Modules
