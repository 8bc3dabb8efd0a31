// A look-up strip of 16 slices, each 16 x 16 with red across and green up; blue picks the slice.
#pragma pass depthTest=Always writesDepth=false cull=None
#include "Include/FullScreen"

#ifdef FRAGMENT
uniform sampler2D _MainTex, _LutTex;
uniform float _Intensity;

vec3 Graded(vec3 color) {
    float slice = color.b * 15.0, low = floor(slice);
    vec2 inSlice = (clamp(color.rg, 0.0, 1.0) * 15.0 + 0.5) / vec2(256.0, 16.0);
    vec3 below = textureLod(_LutTex, inSlice + vec2(low / 16.0, 0.0), 0.0).rgb;
    vec3 above = textureLod(_LutTex, inSlice + vec2(min(low + 1.0, 15.0) / 16.0, 0.0), 0.0).rgb;
    return mix(below, above, slice - low);
}

void main() {
    vec4 color = texture(_MainTex, vUv);
#ifdef HAS_LutTex
    color.rgb = mix(color.rgb, Graded(color.rgb), _Intensity);
#endif
    oColor = color;
}
#endif
