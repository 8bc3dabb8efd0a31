// A time server's datagram, which anyone on the path can forge: it gives a time or nothing, never a fault.
#include "base/DateTime.h"
#include "core/services/NetworkClocks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::optional<DateTime> time =
        Vexlo::Core::Ntp::NtpClock::ReadAnswer({reinterpret_cast<const char*>(data), size});
    if (time && (*time < DateTime::MinValue() || *time > DateTime::MaxValue())) std::abort();
    if (time) (void)time->ToIso();
    return 0;
}
