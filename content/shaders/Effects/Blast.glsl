// A ball of fire. The rgb of _ChannelFactor weigh three patterns of soot; the more they add up to, the further it has
// burnt away.
#pragma queue 3000
#pragma value _ChannelFactor 0.2 0.2 0.2 1
#pragma value _Tint 1 0.85 0.35 1
#pragma value _SecondTint 0.95 0.25 0.05 1
#pragma pass blend=Alpha writesDepth=false
#include "Include/Shell"

#ifdef FRAGMENT
uniform vec4 _ChannelFactor, _Tint, _SecondTint;

void main() {
    vec3 patterns = 0.5 + 0.25 * (sin(vLocal * 17.0 + vLocal.yzx * 9.0) + sin(vLocal.zxy * 23.0 + uTime * 4.0));
    float soot = dot(patterns, _ChannelFactor.rgb) * 0.8;
    oColor = mix(_Tint, _SecondTint, min(soot + vEdge * 0.6, 1.0));
    oColor.a *= 1.0 - smoothstep(0.6, 1.0, soot);
}
#endif
