// A second material that makes one stretch of a model pulse. _Offset picks it: 0 is the back end, 1 the front end,
// with _Extent the model's least and greatest z.
#pragma queue 3000
#pragma value _Color 1 0.71 0.15 0.8
#pragma value _Offset -1
#pragma value _Extent -0.3 0.6
#pragma pass blend=Additive writesDepth=false depthBias=-1
#include "Include/Shell"

#ifdef FRAGMENT
uniform vec4 _Color;
uniform vec2 _Extent;
uniform float _Offset;

void main() {
    float along = (vLocal.z - _Extent.x) / (_Extent.y - _Extent.x);
    float picked = 1.0 - smoothstep(0.06, 0.14, abs(along - _Offset));
    oColor = vec4(_Color.rgb, _Color.a * picked * (0.7 + 0.3 * sin(uTime * 5.0)));
}
#endif
