// What bloom keeps of a colour: the part above _Threshold, with a soft knee _Softness wide (as a share of it).
uniform float _Threshold, _Softness;

vec3 Bright(vec3 color) {
    float brightness = max(color.r, max(color.g, color.b));
    float knee = _Threshold * _Softness + 1e-4;
    float soft = clamp(brightness - _Threshold + knee, 0.0, 2.0 * knee);
    soft = soft * soft / (4.0 * knee);
    return color * max(soft, brightness - _Threshold) / max(brightness, 1e-4);
}

// Four reads half a texel out, for halving; and a tent of eight, for doubling back up.
vec4 Down(sampler2D picture, vec2 uv, vec2 texel) {
    return 0.25 * (texture(picture, uv + texel * vec2(-1.0, -1.0)) + texture(picture, uv + texel * vec2(1.0, -1.0)) +
                   texture(picture, uv + texel * vec2(-1.0, 1.0)) + texture(picture, uv + texel));
}
vec4 Up(sampler2D picture, vec2 uv, vec2 texel) {
    vec4 sum = texture(picture, uv + texel * vec2(-2.0, 0.0)) + texture(picture, uv + texel * vec2(2.0, 0.0)) +
               texture(picture, uv + texel * vec2(0.0, -2.0)) + texture(picture, uv + texel * vec2(0.0, 2.0));
    sum += 2.0 * (texture(picture, uv + texel * vec2(-1.0, -1.0)) + texture(picture, uv + texel * vec2(1.0, -1.0)) +
                  texture(picture, uv + texel * vec2(-1.0, 1.0)) + texture(picture, uv + texel));
    return sum / 12.0;
}
