// A scope's overlay for a square image: black outside the lens, with cross-hairs that _LerpFactor fades away.
#pragma queue 3000
#pragma value _LerpFactor 0
#pragma pass blend=Alpha writesDepth=false cull=None depthTest=Always

VARYING vec2 vFromCentre;

#ifdef VERTEX
void main() {
    vFromCentre = aUv * 2.0 - 1.0;
    gl_Position = uViewProjection * uModel * vec4(aPosition, 1.0);
}
#else
uniform float _LerpFactor;

void main() {
    float radius = length(vFromCentre);
    float rim = smoothstep(0.8 - 0.25 * _LerpFactor, 0.97, radius);
    vec2 pixels = abs(vFromCentre) / fwidth(vFromCentre);
    float hair = clamp((radius > 0.35 ? 2.5 : 1.2) - min(pixels.x, pixels.y), 0.0, 1.0);
    oColor = vec4(0.0, 0.0, 0.0, max(rim * rim, hair * (1.0 - _LerpFactor)));
}
#endif
