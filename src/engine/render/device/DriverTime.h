#pragma once
#include "engine/render/Drawing.h"
#include "engine/system/ProcessorTime.h"
#include "engine/system/RunLoop.h"

namespace Engine {

/// Counts the processor time of the calling scope as the graphics driver's or the window system's, which benchmarks
/// tell apart from the game's own. Only while a benchmark measures: a span reads the thread's clock twice, a few
/// tens of nanoseconds each, and a system call after each switch of the thread. Each span is counted in
/// `FrameCounts::driverSpans`.
///
/// A span opened while another is open on the thread counts nothing of its own, so that one span can go around a
/// run of calls with no game work of weight between them. The spans are all in the devices:
/// - `GlDevice`, each call that hands the driver work: a draw (binding the geometry, drawing, handing a part of the
///   frame to a software renderer), writing geometry, indices or a texture, building mipmaps, making or deleting a
///   texture, geometry or a program, changing or discarding a target, clearing, ending and finishing a frame, reading
///   pixels; a change of program or state, binding a texture and setting a value, each where it reaches the driver
///   outside a draw.
///   Calls that find the device as they want it (the program, a texture or a unit already set) open none, nor do the
///   scissor and the depth range, which only note a few numbers in the driver: timing them would cost what they do.
/// - `GlDevice`'s held draws: each draw, with the readying that comes before it (its program and state, its textures
///   and the values that changed), in one span, as the held draws are handed to the driver one after another. What to
///   send is found before, by comparing with what the program holds; whether the device holds the program, state,
///   textures and scissor already is told inside the span, as the driver's calls were.
/// - `Window`: presenting a frame, and each read of the window system's events; handling an event is the game's.
class DriverTime {
public:
    DriverTime() {
        if (!RunLoop::IsMeasuring() || open) return;
        open = true;
        _start = CheapThreadProcessorSeconds();
    }
    ~DriverTime() {
        if (_start == NotTimed) return;
        Drawing::AddDriverSeconds(CheapThreadProcessorSeconds() - _start);
        open = false;
    }
    DriverTime(const DriverTime&) = delete;
    DriverTime& operator=(const DriverTime&) = delete;

private:
    static constexpr double NotTimed = -1;
    static constinit inline thread_local bool open = false;
    double _start = NotTimed;
};

} // namespace Engine
