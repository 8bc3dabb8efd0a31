// Plain 2D triangles: vertex colour times the texture.
#pragma queue 3000
#pragma pass blend=Alpha writesDepth=false cull=None
#include "Include/Unlit"
