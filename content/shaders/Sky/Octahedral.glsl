// A sky drawn on the octahedron of OctSky, whose texture coordinates fold the sphere of directions into one square:
// the upper half in the diamond in the middle. With a _MainTex in that layout it shows the texture; without, a
// gradient from _Zenith through _Horizon to _Ground worked out from the direction that the square stands for.
#pragma value _Zenith 0.2 0.3 0.6
#pragma value _Horizon 0.8 0.6 0.7
#pragma value _Ground 0.2 0.2 0.3
#pragma queue 1000
#pragma pass writesDepth=false cull=None
#include "Include/Placement"

VARYING vec2 vUv;

#ifdef VERTEX
void main() {
    vec3 position, normal;
    Place(position, normal);
    vUv = aUv;
}
#else
uniform sampler2D _MainTex;
uniform vec3 _Zenith, _Horizon, _Ground;

// The direction of a point of the square: inside the diamond looks up, the corners down.
vec3 Unfold(vec2 uv) {
    vec2 folded = uv * 2.0 - 1.0;
    float height = 1.0 - abs(folded.x) - abs(folded.y);
    vec2 across = height >= 0.0 ? folded : (1.0 - abs(folded.yx)) * sign(folded);
    return normalize(vec3(across.x, height, across.y));
}

void main() {
#ifdef HAS_MainTex
    oColor = vec4(texture(_MainTex, vUv).rgb, 1.0);
#else
    float height = Unfold(vUv).y;
    vec3 color = mix(_Horizon, height > 0.0 ? _Zenith : _Ground, pow(abs(height), height > 0.0 ? 0.55 : 0.3));
    oColor = vec4(color, 1.0);
#endif
}
#endif
