// A filmic curve: a deeper toe below mid-grey, and above it a shoulder that leaves headroom under white, so that
// bright snow and sand keep their shading.
#pragma pass depthTest=Always writesDepth=false cull=None
#include "Include/FullScreen"

#ifdef FRAGMENT
uniform sampler2D _MainTex;

vec3 Filmic(vec3 x) {
    x = clamp(x, 0.0, 1.0);
    vec3 toe = mix(x, x * x * (3.0 - 2.0 * x), 0.45);
    vec3 shoulder = 0.5 + (x - 0.5) * 0.93;
    return mix(toe, shoulder, step(0.5, x));
}

void main() {
    vec4 color = texture(_MainTex, vUv);
    oColor = vec4(Filmic(color.rgb), color.a);
}
#endif
