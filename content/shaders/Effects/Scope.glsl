// A scope's overlay on an interface image: black outside the lens, with cross-hairs that _LerpFactor fades away
// while the player runs. The lens is round whatever the image's proportions.
#pragma queue 3000
#pragma value _LerpFactor 0
#pragma pass blend=Alpha writesDepth=false cull=None depthTest=Always

#include "Include/UiGraphic"

#ifdef FRAGMENT
uniform float _LerpFactor;

void main() {
    vec2 fromCentre = vBox * 2.0 - 1.0;
    vec2 perPixel = fwidth(fromCentre);
    // Measure in the shorter side's units, so that the lens stays a circle on a wide screen.
    vec2 lens = fromCentre / perPixel * max(perPixel.x, perPixel.y);
    float radius = length(lens);
    float rim = smoothstep(0.8 - 0.25 * _LerpFactor, 0.97, radius);
    vec2 pixels = abs(lens) / (fwidth(lens) + 1e-6);
    float hair = clamp((radius > 0.35 ? 2.5 : 1.2) - min(pixels.x, pixels.y), 0.0, 1.0);
    oColor = vec4(vec3(0.0), max(rim * rim, hair * (1.0 - _LerpFactor)) * vColor.a);
}
#endif
