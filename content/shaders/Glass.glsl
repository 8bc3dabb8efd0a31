// Lit like Surface, and as clear as the alphas of the vertex, _Color and _Tint make it.
#pragma queue 3000
#pragma pass blend=Alpha writesDepth=false
#define SEE_THROUGH
#include "Include/Surface"
