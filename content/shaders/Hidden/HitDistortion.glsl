// A ring that pushes the picture outwards round _ScreenPos; _NormalTex, when set, shapes the push.
#pragma pass depthTest=Always writesDepth=false cull=None
#include "Include/FullScreen"

#ifdef FRAGMENT
uniform sampler2D _MainTex, _NormalTex;
uniform vec4 _ScreenPos;
uniform float _Aspect, _Size, _Intensity;

void main() {
    vec2 delta = vUv - _ScreenPos.xy;
    delta.y *= _Aspect;
    float along = clamp(length(delta) / _Size, 0.0, 1.0);
    vec2 outward = length(delta) > 0.0 ? normalize(delta) : vec2(0.0);
    vec2 push = outward * sin(along * 3.1415927);
#ifdef HAS_NormalTex
    push = (texture(_NormalTex, delta / _Size * 0.5 + 0.5).xy * 2.0 - 1.0) * (1.0 - along);
#endif
    push.y /= _Aspect;
    oColor = texture(_MainTex, vUv - push * _Intensity * 0.05);
}
#endif
