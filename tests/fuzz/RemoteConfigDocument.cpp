// The remote configuration that a back end serves, which a friend's back end may have changed at will. It arrives
// through the real download path; each section that the game reads is then taken or left at its default, never
// null, and the same object until the document changes.
// The configuration keeps what it read until the next document, so leaks are checked once, as the run ends, rather
// than with a scan of the heap after each input.
// fuzz options: -detect_leaks=0
#include "app/GameConfig.h"
#include "base/Log.h"
#include "core/services/Notifications.h"
#include "core/services/RemoteConfig.h"
#include "services/ads/AdsTypes.h"
#include "social/chat/ChatFilters.h"
#include "ui/rating/AppRater.h"

using Vexlo::Modules::RemoteConfig;

namespace {

/// Without a document, each call has a default of its own.
template <class T> void CheckSection(const std::string& name, bool stored) {
    const std::shared_ptr<T> section = RemoteConfig::Get<T>(name);
    if (!section || (stored && RemoteConfig::Get<T>(name) != section)) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const Log::Listener noFaults([](Log::Level level, std::string_view) {
        if (level == Log::Level::Fault) std::abort();
    });
    Log::SetConsoleLevel(Log::Level::Fault);
    static std::string document;
    static const bool answering = [] {
        // Each download is answered at once, with the input.
        RemoteConfig::Initialize(
            [](auto&, auto&, auto&, auto&, const auto& completion, auto&) { completion(true, document); });
        return true;
    }();
    (void)answering;

    document.assign(reinterpret_cast<const char*>(data), size);
    RemoteConfig::ForceUpdate();
    const bool stored = !document.empty();

    if (const auto game = GameConfig::Get()) (void)game->GetOSUrl("Linux");
    (void)TutorialConfig::Get();
    (void)AppRater::GetConfig().GetOSUrl("Linux");
    CheckSection<Vexlo::Modules::AdsConfig>("VexloAds", stored);
    CheckSection<Vexlo::Modules::NotificationsModule::NotificationsData::NotificationsConfig>("VexloNotifications",
                                                                                              stored);
    CheckSection<ChatBlackList::Config>("ChatBlackList", stored);
    // The reminders are dated from the configured days, even where no device takes them.
    Vexlo::Modules::Notifications::ScheduleRetationNotifications();
    ChatBlackList filter;
    (void)filter.Filter(document.substr(0, 200));
    return 0;
}
