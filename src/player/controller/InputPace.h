#pragma once
#include <cstdint>

/// Keeps the inputs that the server simulates for one player to the pace of the server's own clock, so that a client
/// gains nothing by sending inputs faster than it plays, or by numbering them ahead of time.
///
/// Each step of server time earns one input, and a quiet spell earns at most `JitterSteps` of them: what arrives at
/// once after a batch was held up, by a resend on a slow link or by a stall of either side. The first input fixes how
/// the client's ticks line up with the server's clock; a tick more than `LeadSteps` ahead of that is refused.
class InputPace {
public:
    /// In physics steps: one second, as long as a batch is held up when a link that loses one datagram in twenty loses
    /// its resend too.
    static constexpr int JitterSteps = 50;
    /// In physics steps: an honest client's ticks run ahead of its first one only when that one was late, as it is
    /// when the server is busy as the player arrives.
    static constexpr int LeadSteps = 150;

    /// Whether the input of that tick may be simulated at `now`, in seconds of server time; it counts if it may.
    bool Admit(int32_t tick, double now);
    /// The inputs that were refused.
    int Refused() const { return _refused; }

private:
    static int64_t StepsAt(double now);

    bool _started = false;
    /// Inputs that may be simulated now, and the server's step when that was counted.
    int _allowance = 0;
    int64_t _allowanceStep = 0;
    /// A tick minus the server's step when its input may arrive at the earliest.
    int64_t _tickOffset = 0;
    int _refused = 0;
};
