// Smoke, sprites and markers.
#pragma queue 3000
#pragma pass blend=Alpha writesDepth=false cull=None
#include "Include/Unlit"
