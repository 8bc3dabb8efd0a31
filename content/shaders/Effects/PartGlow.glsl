// A second material that makes one stretch of a model pulse. _Offset picks it, from the front end to the back:
// 0, 0.55, 0.05, 0.08 or 0.138; 1 picks none. _Extent is the model's least and greatest z.
#pragma queue 3000
#pragma value _Color 1 0.71 0.15 0.8
#pragma value _Offset 1
#pragma value _Extent -0.3 0.6
#pragma pass blend=Additive writesDepth=false depthBias=-1
#include "Include/Shell"

#ifdef FRAGMENT
uniform vec4 _Color;
uniform vec2 _Extent;
uniform float _Offset;

float PickedStretch() {
    return _Offset < 0.025 ? 0.9 : _Offset < 0.065 ? 0.5 : _Offset < 0.11 ? 0.3 : _Offset < 0.3 ? 0.1 : _Offset < 0.8 ? 0.7 : -9.0;
}

void main() {
    float along = (vLocal.z - _Extent.x) / (_Extent.y - _Extent.x);
    float picked = 1.0 - smoothstep(0.06, 0.14, abs(along - PickedStretch()));
    oColor = vec4(_Color.rgb, _Color.a * picked * (0.7 + 0.3 * sin(uTime * 5.0)));
}
#endif
