#pragma once
#include "core/Singleton.h"

namespace Vexlo {

/// Where the device says it is; read again at every pause and resume.
class Region final : public AutoCreateSingleton<Region> {
    ENGINE_COMPONENT(Region)

public:
    /// Such as "BR".
    static std::string Id() { return Instance()->_id; }
    /// The language code, such as "pt".
    static std::string Locale() { return Instance()->_locale; }
    static std::string TimeZone() { return Instance()->_timeZone; }

    void OnCreated() override { Read(); }
    void OnPaused(bool) override { Read(); }

private:
    void Read();

    std::string _id;
    std::string _locale;
    std::string _timeZone;
};

} // namespace Vexlo
