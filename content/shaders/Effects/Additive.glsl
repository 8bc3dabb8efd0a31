// Fire, sparks and beams.
#pragma queue 3000
#pragma pass blend=Additive writesDepth=false cull=None
#include "Include/Unlit"
