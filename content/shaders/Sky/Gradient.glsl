// Drawn on a dome around the eye, at whose corners the gradient and the halo are worked out. With a _MainTex of noise,
// _Clouds (0 to 1) is how much of it is overcast. The keyword STARS makes it a night sky.
#pragma value _Zenith 0.2 0.42 0.8
#pragma value _Horizon 0.75 0.85 0.95
#pragma value _Ground 0.45 0.5 0.58
#pragma value _SunSize 2.5
#pragma value _CloudColor 1 1 1
#pragma value _Clouds 0
#pragma pass writesDepth=false cull=None
#include "Include/Noise"

uniform vec3 uSunDirection, uSunColor;
VARYING vec3 vColor;
VARYING vec3 vDirection;

#ifdef VERTEX
uniform vec3 _Zenith, _Horizon, _Ground;

void main() {
    vDirection = normalize(aPosition);
    float height = vDirection.y, towardsSun = max(dot(vDirection, uSunDirection), 0.0);
    vColor = mix(height > 0.0 ? _Zenith : _Ground, _Horizon, pow(1.0 - abs(height), height > 0.0 ? 3.5 : 8.0));
    vColor += uSunColor * (0.18 * pow(towardsSun, 6.0) + 0.4 * pow(towardsSun, 48.0));
    // Just short of the far plane, where only the pixels that nothing covered are left.
    vec4 clip = uViewProjection * vec4(vDirection, 0.0);
    gl_Position = vec4(clip.xy, clip.w * 0.999999, clip.w);
}
#else
uniform sampler2D _MainTex;
uniform vec3 _CloudColor;
uniform float _SunSize, _Clouds;

void main() {
    vec3 direction = normalize(vDirection);
    float fromSun = distance(direction, uSunDirection) / radians(_SunSize);
    vec3 color = vColor + (uSunColor + 0.4) * clamp((1.0 - fromSun) * 8.0, 0.0, 1.0);
#ifdef STARS
    vec2 field = direction.xz / (1.0 + abs(direction.y)) * 110.0;
    float star = max(Hash(floor(field)) - 0.97, 0.0) * 33.0;
    color += star * max(1.0 - 5.0 * length(fract(field) - 0.5), 0.0) * clamp(direction.y * 6.0, 0.0, 1.5);
#endif
#ifdef HAS_MainTex
    vec2 overhead = direction.xz / (abs(direction.y) + 0.18) * vec2(0.2, 0.36) + uTime * 0.002;
    float cover = clamp((textureLod(_MainTex, overhead, 0.0).a - 0.85 + 0.5 * _Clouds) * 14.0, 0.0, 0.6);
    color = mix(color, _CloudColor, cover * clamp(direction.y * 5.0, 0.0, 1.0));
#endif
    oColor = vec4(color, 1.0);
}
#endif
