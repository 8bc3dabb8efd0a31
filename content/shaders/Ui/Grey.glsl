// An interface graphic without its colours.
#pragma queue 3000
#pragma pass blend=Alpha writesDepth=false cull=None

#include "Include/UiGraphic"

#ifdef FRAGMENT
uniform sampler2D _MainTex;

void main() {
    vec4 color = vColor * texture(_MainTex, vUv);
    oColor = vec4(vec3(dot(color.rgb, vec3(0.299, 0.587, 0.114))), color.a);
}
#endif
