// A colour look-up strip for ColorGradeEffect, 256 x 16: sixteen slices of 16 x 16, red across each, green up, blue
// from slice to slice. It holds each colour graded: _Warmth moves it towards amber, _Lift raises the darks.
#pragma value _Warmth 0
#pragma value _Lift 0
#pragma pass depthTest=Always writesDepth=false cull=None
#include "Include/FullScreen"

#ifdef FRAGMENT
uniform float _Warmth, _Lift;

void main() {
    vec2 texel = floor(vUv * vec2(256.0, 16.0));
    vec3 color = vec3(mod(texel.x, 16.0), texel.y, floor(texel.x / 16.0)) / 15.0;
    color = _Lift + color * (1.0 - _Lift);
    color *= vec3(1.0 + 0.08 * _Warmth, 1.0 + 0.02 * _Warmth, 1.0 - 0.1 * _Warmth);
    oColor = vec4(clamp(color, 0.0, 1.0), 1.0);
}
#endif
