/*
 * Obtains the time from the network in two ways, by an NTP datagram or an HTTP download. Each Sync
 * first forgets the old answer, so Ready stays false until a new one arrives through Answer. The
 * NTP exchange blocks on its own thread and posts its result to the frame loop; the HTTP one is a
 * coroutine that waits for its download. Failures are logged or dropped, and the clock then simply
 * stays unanswered.
 */
#include "core/services/NetworkClocks.h"

#include "base/Format.h"
#include "base/Log.h"
#include "engine/scene/FrameLoop.h"
#include "platform/http/Download.h"
#include "platform/sockets/Datagram.h"

namespace Vexlo::Core::Ntp {
namespace {

constexpr size_t PacketSize = 48;
constexpr size_t TransmitTimeOffset = 40;
/// No leap second, version 4, sent by a client.
constexpr char RequestMode = 0x23;

uint64_t ReadBigEndian(std::string_view bytes) {
    uint64_t value = 0;
    // The bytes 00 00 01 02 give 258. Reading them as unsigned keeps a byte above 127 from turning
    // negative and spoiling the higher bits.
    for (const unsigned char byte : bytes) value = value << 8 | byte;
    return value;
}

std::optional<std::string> AcquireServer(const std::string& host) {
    try {
        const auto address = Platform::Datagram::Resolve(host);
        if (!address) Log::Warning("No NTP server found!");
        return address;
    } catch (const Error& error) {
        Log::Warning("Exception occurred acquiring NTP server: {}", error.what());
        return std::nullopt;
    }
}

std::optional<DateTime> AskServer(const std::string& host, int port, const std::stop_token& stop) {
    const auto address = AcquireServer(host);
    if (!address) return std::nullopt;
    std::string request(PacketSize, '\0');
    request[0] = RequestMode;
    try {
        // No answer becomes an empty text, which ReadAnswer rejects as too short.
        return NtpClock::ReadAnswer(Platform::Datagram::Ask(*address, port, request, stop).value_or(""));
    } catch (const Error& error) {
        Log::Warning("Exception occurred when handling the NTP socket.EndReceive or socket.EndConnect: {}",
                     error.what());
        return std::nullopt;
    }
}

} // namespace

void NetworkClock::Answer(DateTime serverTime) {
    // Stored before the event, so listeners already find Ready true.
    _serverTime = serverTime;
    OnReady.Raise();
}

std::optional<DateTime> NtpClock::ReadAnswer(std::string_view datagram) {
    if (datagram.size() < PacketSize) return std::nullopt;
    const uint64_t seconds = ReadBigEndian(datagram.substr(TransmitTimeOffset, 4));
    const uint64_t fraction = ReadBigEndian(datagram.substr(TransmitTimeOffset + 4, 4));
    if (seconds == 0 && fraction == 0) return std::nullopt;
    // The fraction counts in units of 1/2^32 second: 0x80000000 * 1000 >> 32 is 500 milliseconds.
    // The 64-bit values leave room for both products.
    return DateTime(1900, 1, 1).AddMilliseconds(seconds * 1000 + (fraction * 1000 >> 32));
}

void NtpClock::Sync(const std::vector<std::string>& servers, int port) {
    Forget();
    if (servers.empty()) return;
    // With three servers the calls ask number 1, 2, 0, 1 and so on; with one server it is 0 each
    // time.
    _lastServer = (_lastServer + 1) % servers.size();
    // Assigning to a running `std::jthread` requests its stop and joins it, so this line waits for
    // the previous exchange to end.
    _asker = std::jthread([self = Ref(this), host = servers[_lastServer], port](const std::stop_token& stop) {
        const std::optional<DateTime> time = AskServer(host, port, stop);
        // Moves the answer to the main thread. The clock may be gone by the time this runs, hence
        // the check of `self`.
        Engine::FrameLoop::Post([self, time] {
            if (self && time) self->Answer(*time);
        });
    });
}

Routine HTTPClock::Sync(std::string endpoint) {
    Forget();
    const auto download = std::make_shared<Platform::Download>(std::move(endpoint));
    co_await download;
    if (!download->ErrorText().empty()) co_return DownloadFailed(download->ErrorText());

    const std::optional<int64_t> seconds = TryParseInt64(download->Text());
    // The range is checked before the conversion, so a negative number, or one at or past the last
    // representable date, is reported as a failure.
    if (seconds && *seconds >= 0 && *seconds < DateTime::MaxValue().UnixSeconds())
        Answer(DateTime::FromUnixSeconds(*seconds));
    else
        DownloadFailed(Format("failed to parse text to date {0}", download->Text()));
}

void HTTPClock::DownloadFailed(const std::string& error) {
    Log::Warning("{}", Format("Core: error while getting remote clock: {0}", error));
}

} // namespace Vexlo::Core::Ntp
