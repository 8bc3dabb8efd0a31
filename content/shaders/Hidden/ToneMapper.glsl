// A filmic S-curve about mid-grey: a deeper toe and a softer shoulder, with the hue kept.
#pragma pass depthTest=Always writesDepth=false cull=None
#include "Include/FullScreen"

#ifdef FRAGMENT
uniform sampler2D _MainTex;

vec3 Filmic(vec3 x) {
    x = clamp(x, 0.0, 1.0);
    return mix(x, x * x * (3.0 - 2.0 * x), 0.45);
}

void main() {
    vec4 color = texture(_MainTex, vUv);
    oColor = vec4(Filmic(color.rgb), color.a);
}
#endif
