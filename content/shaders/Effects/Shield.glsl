// Force fields, shock waves and holograms: _Tint across the face, _SecondTint on the outline, with rising bands.
#pragma queue 3000
#pragma value _Tint 0.24 0.6 1 0.18
#pragma value _SecondTint 0.7 0.9 1 0.8
#pragma value _OffsetAmount 0
#pragma pass blend=Alpha writesDepth=false cull=None
#include "Include/Shell"

#ifdef FRAGMENT
uniform vec4 _Tint, _SecondTint;

void main() {
    float band = abs(fract(vPosition.y * 3.0 - uTime) - 0.5);
    oColor = mix(_Tint, _SecondTint, vEdge * vEdge);
    oColor.a *= 0.8 + 0.8 * band;
}
#endif
