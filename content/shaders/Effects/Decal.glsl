// Marks that lie on a surface, under every other effect.
#pragma queue 2600
#pragma pass blend=Alpha writesDepth=false cull=None depthBias=-2
#include "Include/Unlit"
