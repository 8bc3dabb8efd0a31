// The white shapes that effects are made of, painted once into textures. A keyword picks the shape.
#pragma pass depthTest=Always writesDepth=false cull=None
#include "Include/FullScreen"
#include "Include/Noise"

#ifdef FRAGMENT
// 1 inside an outline, 0 outside, softened over one pixel.
float Inside(float signedDistance) { return clamp(0.5 - signedDistance / fwidth(signedDistance), 0.0, 1.0); }

void main() {
    vec2 place = vUv * 2.0 - 1.0;
    float radius = length(place), angle = atan(place.y, place.x);
    float fade = max(1.0 - radius, 0.0), shade = 1.0, cover = 1.0;
#if defined(GLOW)
    cover = fade * fade * (1.0 + fade * 0.5);
#elif defined(DISC)
    cover = Inside(radius - 0.94);
#elif defined(BLOB)
    cover = smoothstep(0.0, 0.75, fade);
#elif defined(RING)
    cover = smoothstep(0.55, 0.92, radius) * Inside(radius - 0.94);
    cover *= cover;
#elif defined(FLASH)
    float spikes = pow(abs(cos(angle * 2.5)), 6.0) * (0.75 + 0.25 * cos(angle * 2.0));
    cover = smoothstep(0.0, 0.25, 0.38 + 0.6 * spikes - radius) + fade * fade * 0.6;
#elif defined(STAR)
    cover = smoothstep(1.0, 0.6, sqrt(abs(place.x)) + sqrt(abs(place.y))) + pow(fade, 4.0);
#elif defined(PUFF)
    cover = smoothstep(0.0, 0.22, fade - 0.45 * Clouds(vUv, 4.0));
    shade = 0.84 + 0.14 * place.y + 0.2 * (Clouds(vUv + 0.3, 3.0) - 0.5);
#elif defined(SPLAT)
    float lobes = 0.1 * Noise(vec2(angle / radians(360.0) * 13.0, 0.0), 13.0) + 0.2 * pow(Noise(vec2(angle / radians(360.0) * 23.0, 3.0), 23.0), 3.0);
    float droplets = length(fract(vUv * 9.0) - 0.5) - (Hash(floor(vUv * 9.0)) - 0.45) * min(fade * 3.0, 0.7);
    cover = max(Inside(radius - 0.42 - lobes), Inside(droplets));
#elif defined(HOLE)
    cover = Inside(radius - 0.3) + 0.7 * smoothstep(0.0, 0.6, fade - 0.4 * Clouds(vUv, 6.0));
#elif defined(SHARD)
    cover = Inside(max(abs(place.x) * 0.9 + place.y * 0.5, -place.y * 0.8 + place.x * 0.25) - 0.42);
    shade = place.x > 0.0 ? 0.75 : 1.0;
#elif defined(BEAM)
    cover = pow(1.0 - abs(place.y), 2.0) * 1.4;
#elif defined(CHEVRON)
    cover = Inside(max(abs(place.x + abs(place.y) * 0.8 - 0.35) - 0.28, abs(place.y) - 0.85));
#elif defined(PLUS)
    cover = Inside(max(min(abs(place.x), abs(place.y)) - 0.26, max(abs(place.x), abs(place.y)) - 0.8));
#elif defined(CLOUDS)
    cover = Clouds(vUv, 6.0);
#endif
    oColor = vec4(vec3(shade), cover);
}
#endif
