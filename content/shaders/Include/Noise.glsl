float Hash(vec2 cell) {
    vec3 spread = fract(cell.xyx * 0.1031);
    spread += dot(spread, spread.yzx + 33.33);
    return fract((spread.x + spread.y) * spread.z);
}

// Smooth noise between 0 and 1 that repeats every `period` cells.
float Noise(vec2 place, float period) {
    vec2 cell = floor(place), blend = smoothstep(0.0, 1.0, fract(place));
    vec2 low = mod(cell, period), high = mod(cell + 1.0, period);
    return mix(mix(Hash(low), Hash(vec2(high.x, low.y)), blend.x), mix(Hash(vec2(low.x, high.y)), Hash(high), blend.x),
               blend.y);
}

float Clouds(vec2 uv, float cells) {
    return 0.55 * Noise(uv * cells, cells) + 0.3 * Noise(uv * cells * 2.0, cells * 2.0) +
           0.15 * Noise(uv * cells * 4.0, cells * 4.0);
}
