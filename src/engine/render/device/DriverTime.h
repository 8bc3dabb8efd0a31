#pragma once
#include "engine/render/Drawing.h"
#include "engine/system/ProcessorTime.h"
#include "engine/system/RunLoop.h"

namespace Engine {

/// Counts the processor time of the calling scope as the graphics driver's or the window system's, which benchmarks
/// tell apart from the game's own. Only while a benchmark measures: a span reads the thread's clock twice, a few tens
/// of nanoseconds each, and a system call after each switch.
///
/// A span opened while another is open on the thread counts nothing of its own, so that one span can go around a
/// run of calls with no game work of weight between them. The spans there are:
/// - `GlDevice`: each call that hands the driver work, from its first call into it to its last: a draw (binding the
///   geometry, drawing, and handing a part of the frame to a software renderer), writing geometry, indices or a
///   texture, building mipmaps, making a texture or a program, changing or discarding a target, clearing, ending and
///   finishing a frame, reading pixels; and binding one texture or setting one value where that reaches the driver.
///   Calls that only change what the device remembers (a scissor or unit already set) open none.
/// - `Shader::Use`: where a draw sends values, one span from choosing the program to the last value sent (the
///   program and its state, the textures bound, the values), after all the comparing that picks them.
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
