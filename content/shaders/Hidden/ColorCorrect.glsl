// The global colour matrix, then a tint whose strength is the tint's w.
#pragma pass depthTest=Always writesDepth=false cull=None
#include "Include/FullScreen"

#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform mat4 _ColorCorrectMatrix;
uniform vec4 _ColorTint;

void main() {
    vec4 color = texture(_MainTex, vUv);
    vec3 corrected = (_ColorCorrectMatrix * vec4(color.rgb, 1.0)).rgb;
    oColor = vec4(clamp(mix(corrected, corrected * _ColorTint.rgb, _ColorTint.w), 0.0, 1.0), color.a);
}
#endif
