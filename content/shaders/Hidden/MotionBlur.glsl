// A streak outward from the centre of the picture, as things seen while rushing forward; _BlurAmount 0 leaves it
// sharp.
#pragma pass depthTest=Always writesDepth=false cull=None
#include "Include/FullScreen"

#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform float _BlurAmount;

const int Samples = 8;

void main() {
    vec2 towardCentre = (vec2(0.5) - vUv) * _BlurAmount * 0.12;
    vec4 sum = vec4(0.0);
    for (int i = 0; i < Samples; ++i) sum += texture(_MainTex, vUv + towardCentre * (float(i) / float(Samples - 1)));
    oColor = sum / float(Samples);
}
#endif
