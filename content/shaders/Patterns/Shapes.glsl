// The white shapes that effects are made of, painted once into textures. _Shape picks one: 0 glow, 1 disc, 2 blob,
// 3 ring, 4 flash, 5 star, 6 puff, 7 splat, 8 hole, 9 shard, 10 beam, 11 chevron, 12 plus, 13 clouds. One program
// paints them all, as each is painted only once.
#pragma value _Shape 0
#pragma pass depthTest=Always writesDepth=false cull=None
#include "Include/FullScreen"
#include "Include/Noise"

#ifdef FRAGMENT
uniform float _Shape;

// 1 inside an outline, 0 outside, softened over one pixel.
float Inside(float signedDistance) { return clamp(0.5 - signedDistance / fwidth(signedDistance), 0.0, 1.0); }

void main() {
    vec2 place = vUv * 2.0 - 1.0;
    float radius = length(place), angle = atan(place.y, place.x);
    float fade = max(1.0 - radius, 0.0), shade = 1.0, cover = 1.0;
    int shape = int(_Shape + 0.5);
    if (shape == 0) {
        cover = fade * fade * (1.0 + fade * 0.5);
    } else if (shape == 1) {
        cover = Inside(radius - 0.94);
    } else if (shape == 2) {
        cover = smoothstep(0.0, 0.75, fade);
    } else if (shape == 3) {
        cover = smoothstep(0.55, 0.92, radius) * Inside(radius - 0.94);
        cover *= cover;
    } else if (shape == 4) {
        float spikes = pow(abs(cos(angle * 2.5)), 6.0) * (0.75 + 0.25 * cos(angle * 2.0));
        cover = smoothstep(0.0, 0.25, 0.38 + 0.6 * spikes - radius) + fade * fade * 0.6;
    } else if (shape == 5) {
        cover = smoothstep(1.0, 0.6, sqrt(abs(place.x)) + sqrt(abs(place.y))) + pow(fade, 4.0);
    } else if (shape == 6) {
        cover = smoothstep(0.0, 0.22, fade - 0.45 * Clouds(vUv, 4.0));
        shade = 0.84 + 0.14 * place.y + 0.2 * (Clouds(vUv + 0.3, 3.0) - 0.5);
    } else if (shape == 7) {
        float lobes = 0.1 * Noise(vec2(angle / radians(360.0) * 13.0, 0.0), 13.0) + 0.2 * pow(Noise(vec2(angle / radians(360.0) * 23.0, 3.0), 23.0), 3.0);
        float droplets = length(fract(vUv * 9.0) - 0.5) - (Hash(floor(vUv * 9.0)) - 0.45) * min(fade * 3.0, 0.7);
        cover = max(Inside(radius - 0.42 - lobes), Inside(droplets));
    } else if (shape == 8) {
        cover = Inside(radius - 0.3) + 0.7 * smoothstep(0.0, 0.6, fade - 0.4 * Clouds(vUv, 6.0));
    } else if (shape == 9) {
        cover = Inside(max(abs(place.x) * 0.9 + place.y * 0.5, -place.y * 0.8 + place.x * 0.25) - 0.42);
        shade = place.x > 0.0 ? 0.75 : 1.0;
    } else if (shape == 10) {
        cover = pow(1.0 - abs(place.y), 2.0) * 1.4;
    } else if (shape == 11) {
        cover = Inside(max(abs(place.x + abs(place.y) * 0.8 - 0.35) - 0.28, abs(place.y) - 0.85));
    } else if (shape == 12) {
        cover = Inside(max(min(abs(place.x), abs(place.y)) - 0.26, max(abs(place.x), abs(place.y)) - 0.8));
    } else if (shape == 13) {
        cover = Clouds(vUv, 6.0);
    }
    oColor = vec4(vec3(shade), cover);
}
#endif
