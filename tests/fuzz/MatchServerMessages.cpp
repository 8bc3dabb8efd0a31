// Feeds packets to the server of a running match, from a player who is in it and from a stranger. Each record of the
// input is a byte that picks the sender and the kind of packet, a length byte, and that many bytes.
#include "base/Log.h"
#include "match/modes/GameModeController.h"
#include "support/InProcessMatch.h"

using namespace Engine;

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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    constexpr uint8_t FromStranger = 0x10, ThenFrame = 0x20, AsCommand = 0x40, Raw = 0x80;
    static const Log::Listener noFaults([](Log::Level level, std::string_view) {
        if (level == Log::Level::Fault) std::abort();
    });
    Log::SetConsoleLevel(Log::Level::Fault);

    static PeerId lastPeer = 0;
    ScriptedMatchServer& server = RunningMatch();
    const PeerId player = ++lastPeer, stranger = ++lastPeer;
    const NetworkId object{server.Join(player, "Fuzzer", "A")->Id()};
    server.Open(stranger);

    for (NetworkReader input({data, size}); input.Remaining() >= 2;) {
        const uint8_t choice = input.ReadByte();
        const size_t length = input.ReadByte();
        NetworkWriter packet;
        if (choice & AsCommand)
            packet = MakePacket(PacketKind::Call, object);
        else if (!(choice & Raw))
            packet = MakePacket(PacketKind::Message,
                                static_cast<int16_t>(Constants::NetworkMessages::DamageMsgId + choice % 16));
        packet.WriteBytes(input.ReadBytes(std::min(length, input.Remaining())));
        server.wire.incoming.push_back({ScriptedWire::Kind::Received,
                                        choice & FromStranger ? stranger : player,
                                        {packet.Bytes().begin(), packet.Bytes().end()}});
        if (choice & ThenFrame) FrameLoop::Step(0.02);
    }
    for (const PeerId peer : {player, stranger}) server.wire.incoming.push_back({ScriptedWire::Kind::Closed, peer});
    FrameLoop::Step(0.02);
    server.wire.sent.clear();
    server.wire.closed.clear();
    return 0;
}
