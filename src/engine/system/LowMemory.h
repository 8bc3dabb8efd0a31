#pragma once
#include "base/Event.h"

namespace Engine {

/// The operating system asks the program to free what it can.
inline Event<> LowMemory;

} // namespace Engine
