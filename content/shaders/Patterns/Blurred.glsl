// _Picture out of focus, for a PatternTexture.
#pragma pass depthTest=Always writesDepth=false cull=None
#include "Include/FullScreen"

#ifdef FRAGMENT
uniform sampler2D _Picture;

void main() {
    vec2 spacing = 3.0 / vec2(textureSize(_Picture, 0));
    vec4 sum = vec4(0.0);
    for (int y = -4; y <= 4; ++y) {
        for (int x = -4; x <= 4; ++x) {
            vec3 tap = textureLod(_Picture, vUv + vec2(x, y) * spacing, 2.0).rgb;
            sum += vec4(tap, 1.0) * exp(float(x * x + y * y) / -9.0);
        }
    }
    oColor = sum / sum.a;
}
#endif
