#include "core/services/NotificationsData.h"

#include "base/Fields.h"

namespace Vexlo::Modules {

DESCRIBE(GameNotification,
         FIELDS(Message, Title, AnalyticsId, PictureTitle, PictureText, PictureUrl, PictureName, PictureExtension,
                BackgroundImage, BackgroundIcon, NotificationIcon, TitleColor, DescriptionColor, FireUtcDate))

namespace NotificationsModule {

DESCRIBE(NotificationsData::NotificationsConfig,
         FIELDS(Enable, PushEnable, LocalEnable, RetentionEnable, RetentionNotifications, RetentionDays))
DESCRIBE(NotificationsData,
         FIELDS(Config, ProjectId, GoogleCloudManagerAppId, PushAuthUser, PushAuthPass, useAutomaticScheduling))

} // namespace NotificationsModule
} // namespace Vexlo::Modules
