// Pass 0 copies. Pass 1 also takes the coverage out of the colour, for pictures that are blended later.
#pragma pass depthTest=Always writesDepth=false cull=None
#pragma pass depthTest=Always writesDepth=false cull=None
#include "Include/FullScreen"

#ifdef FRAGMENT
uniform sampler2D _MainTex;

void main() {
    oColor = texture(_MainTex, vUv);
#if PASS == 1
    // Clear pixels borrow a colour from a blurred level, or filtering would draw a dark line round the subject.
    vec4 covered = oColor.a > 0.0 ? oColor : textureLod(_MainTex, vUv, 4.0);
    oColor.rgb = covered.rgb / max(covered.a, 0.004);
#endif
}
#endif
