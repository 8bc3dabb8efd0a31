// Feeds packets to the server of a running match, from a player who is in it and from a stranger. Each record of the
// input is a byte that picks the sender and the kind of packet, a length byte, and that many bytes.
// The match lives on from one input to the next, so each input leaves memory behind by design: checking for leaks
// after every input would scan the whole heap each time, so leaks are checked once, as the run ends. Weighing rare
// features, over the many that a frame of a match reaches, would take longer than the input itself.
// fuzz options: -detect_leaks=0 -entropic=0
#include "base/Log.h"
#include "match/modes/GameModeController.h"
#include "support/InProcessMatch.h"

#include <algorithm>

using namespace Engine;

#if __has_feature(address_sanitizer)
/// Three quarters of a run went to the sanitizer's stand-in stacks, which catch a use of a frame after its return,
/// and a run slowed down as it went on, from 36 inputs a second to 10; without them it keeps its pace and reaches as
/// much. The unit tests and the journeys keep the check.
extern "C" const char* __asan_default_options() {
    return "detect_stack_use_after_return=0";
}
#endif

namespace {

/// Loading a map for each input would be too slow, so one endless match takes them all.
ScriptedMatchServer& RunningMatch() {
    static ScriptedMatchServer& server = []() -> ScriptedMatchServer& {
        FrameLoop::SetDrivenClock(true);
        if (!StartWithoutBackend()) std::abort();
        static auto* made = new ScriptedMatchServer(GameMode::CaptureTheFlag);
        made->Join(0, "Bystander", "B");
        if (!StepMatchUntil(MatchManager::MatchRunning)) std::abort();
        MatchManager::Instance()->GetObjective()->SetDontEndMatch(true);
        return *made;
    }();
    return server;
}

/// A join or a leave costs many frames, so the player and the stranger stay from one input to the next; one whom the
/// server sent away is followed by a newcomer.
struct Senders {
    PeerId player = 0, stranger = 0;
    NetworkId object;
};

PeerId lastPeer = 0;

bool SentAway(const ScriptedMatchServer& server, PeerId peer) {
    return std::ranges::count(server.wire.closed, peer) > 0;
}

Senders& Present(ScriptedMatchServer& server) {
    static Senders senders;
    if (senders.player == 0 || SentAway(server, senders.player)) {
        senders.player = ++lastPeer;
        senders.object = NetworkId{server.Join(senders.player, "Fuzzer", "A")->Id()};
    }
    if (senders.stranger == 0 || SentAway(server, senders.stranger)) {
        senders.stranger = ++lastPeer;
        server.Open(senders.stranger);
    }
    server.wire.closed.clear();
    return senders;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    constexpr uint8_t FromStranger = 0x10, ThenFrame = 0x20, AsCommand = 0x40, Raw = 0x80;
    static const Log::Listener noFaults([](Log::Level level, std::string_view) {
        if (level == Log::Level::Fault) std::abort();
    });
    Log::SetConsoleLevel(Log::Level::Fault);

    ScriptedMatchServer& server = RunningMatch();
    const Senders& senders = Present(server);

    // A frame of a match is slow beside a packet, and the packets of one input are as well met in a few frames.
    constexpr int MostFrames = 4;
    int frames = 0;
    for (NetworkReader input({data, size}); input.Remaining() >= 2;) {
        const uint8_t choice = input.ReadByte();
        const size_t length = input.ReadByte();
        NetworkWriter packet;
        if (choice & AsCommand)
            packet = MakePacket(PacketKind::Call, senders.object);
        else if (!(choice & Raw))
            packet = MakePacket(PacketKind::Message,
                                static_cast<int16_t>(Constants::NetworkMessages::DamageMsgId + choice % 16));
        packet.WriteBytes(input.ReadBytes(std::min(length, input.Remaining())));
        server.wire.incoming.push_back({ScriptedWire::Kind::Received,
                                        choice & FromStranger ? senders.stranger : senders.player,
                                        {packet.Bytes().begin(), packet.Bytes().end()}});
        if ((choice & ThenFrame) && ++frames <= MostFrames) FrameLoop::Step(0.02);
    }
    FrameLoop::Step(0.02);
    server.wire.sent.clear();
    return 0;
}
