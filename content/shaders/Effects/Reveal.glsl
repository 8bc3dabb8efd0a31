// The hidden parts of a body, seen through walls in the global _color. It is drawn after the level (queue 1900) and
// before bodies (2000), so that a body does not hide itself.
#pragma queue 1950
#pragma pass blend=Alpha writesDepth=false depthTest=Greater
#include "Include/Shell"

#ifdef FRAGMENT
uniform vec4 _color;
uniform float _timeValue;

void main() { oColor = vec4(_color.rgb, (0.55 + 0.45 * vEdge) * (1.0 - 0.35 * _timeValue)); }
#endif
