// Feeds numbered messages to a client that is in a match. Each record of the input is a byte that picks the message,
// a length byte, and that many bytes.
// The match lives on from one input to the next, so each input leaves memory behind by design: checking for leaks
// after every input would scan the whole heap each time, so leaks are checked once, as the run ends. Weighing rare
// features, over the many that a frame of a match reaches, would take longer than the input itself.
// An input that takes the client out of its match (an admission reply can) is run but not kept: the next input pays
// half a second to join a match again, as long as a hundred others take, and the fuzzer, which tries the inputs it
// keeps again and again with small changes, would spend most of a run joining.
// fuzz options: -detect_leaks=0 -entropic=0
#include "base/Log.h"
#include "match/manager/MatchEndInfoMessage.h"
#include "support/InProcessMatch.h"

using namespace Engine;
namespace Messages = Constants::NetworkMessages;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    constexpr uint8_t ThenFrame = 0x20;
    static const Log::Listener noFaults([](Log::Level level, std::string_view) {
        if (level == Log::Level::Fault) std::abort();
    });
    Log::SetConsoleLevel(Log::Level::Fault);
    FrameLoop::SetDrivenClock(true);

    // Loading a map for each input would be too slow, so the client stays in its match for as long as it can.
    static ScriptedWire& wire = *new ScriptedWire;
    if ((!MatchManager::IsValid() || !MatchManager::Instance()->LocalPlayer()) && !JoinAsClient(wire)) std::abort();

    // A frame of a match is slow beside a packet, and the packets of one input are as well met in a few frames.
    constexpr int MostFrames = 4;
    int frames = 0;
    for (NetworkReader input({data, size}); input.Remaining() >= 2;) {
        const uint8_t choice = input.ReadByte();
        const size_t length = input.ReadByte();
        NetworkWriter packet =
            MakePacket(PacketKind::Message, static_cast<int16_t>(Messages::DamageMsgId + choice % 16));
        packet.WriteBytes(input.ReadBytes(std::min(length, input.Remaining())));
        wire.incoming.push_back({ScriptedWire::Kind::Received, 0, {packet.Bytes().begin(), packet.Bytes().end()}});
        if ((choice & ThenFrame) && ++frames <= MostFrames) FrameLoop::Step(0.02);
    }
    FrameLoop::Step(0.02);
    wire.sent.clear();

    try {
        NetworkReader({data, size}).Read<MatchEndInfoMessage>();
    } catch (const MalformedPacket&) {
    }
    // The fuzzer's word for an input that it must not keep.
    constexpr int DoNotKeep = -1;
    return MatchManager::IsValid() && MatchManager::Instance()->LocalPlayer() ? 0 : DoNotKeep;
}
