// Pass 0 draws a mesh into the blood atlas, writing each texel's world position (alpha 1 where there is a surface).
// Pass 1 fills empty texels from a neighbour, so that the edges of surfaces find a position.
#pragma pass cull=None
#pragma pass depthTest=Always writesDepth=false cull=None

#if PASS == 0
#include "Include/BloodAtlasVertex"
#ifdef VERTEX
void main() { PlaceInBloodAtlas(true); }
#else
void main() { oColor = vec4(vPosition, 1.0); }
#endif
#else
#include "Include/FullScreen"
#ifdef FRAGMENT
uniform highp sampler2D _MainTex;
uniform vec4 uSourceTexel;

void main() {
    vec4 own = texture(_MainTex, vUv);
    for (int index = 0; index < 4 && own.a == 0.0; ++index) {
        vec2 step = vec2(index == 0 ? 1.0 : index == 1 ? -1.0 : 0.0, index == 2 ? 1.0 : index == 3 ? -1.0 : 0.0);
        own = texture(_MainTex, vUv + step * uSourceTexel.xy);
    }
    oColor = own;
}
#endif
#endif
