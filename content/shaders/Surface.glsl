// The default: vertex colours under the sun, the ambient light and the fog.
#pragma pass
#include "Include/Surface"
