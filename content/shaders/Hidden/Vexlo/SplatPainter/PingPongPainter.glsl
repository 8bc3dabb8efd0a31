// Paints the splats of this frame over the blood of the previous map ("_BloodMap"): red is the blood, green the
// clean ground, as the maps are cleared to (0, 1, 0, 1). With WORLDPOS_TEXTURE_BASED it is drawn over the whole map
// and reads each texel's position from "_WorldPosTex"; otherwise it draws the surfaces into the atlas.
// Each splat matrix takes a world point into the splat's space: x across from -1 to 1, y along from 0 to 1, z the
// height above the surface. Its last row picks the channel of the splat shapes ("_MainTex").
#pragma pass depthTest=Always writesDepth=false cull=None
#include "Include/Noise"

#if defined(MAX_SPLATS_64)
#define SPLATS 64
#elif defined(MAX_SPLATS_32)
#define SPLATS 32
#elif defined(MAX_SPLATS_16)
#define SPLATS 16
#elif defined(MAX_SPLATS_8)
#define SPLATS 8
#elif defined(MAX_SPLATS_4)
#define SPLATS 4
#elif defined(MAX_SPLATS_2)
#define SPLATS 2
#else
#define SPLATS 1
#endif

#ifdef WORLDPOS_TEXTURE_BASED
#include "Include/FullScreen"
#else
#include "Include/BloodAtlasVertex"
#ifdef VERTEX
void main() { PlaceInBloodAtlas(false); }
#endif
#endif

#ifdef FRAGMENT
uniform sampler2D _MainTex, _BloodMap;
uniform highp sampler2D _WorldPosTex;
uniform mat4 _SplatTransforms[SPLATS];

// Without a texture of shapes, four blotches drawn here, one a channel.
float Shape(vec2 uv, vec4 channel) {
#ifdef HAS_MainTex
    return dot(texture(_MainTex, uv), channel);
#else
    vec2 centred = (uv - vec2(0.5, 0.45)) * vec2(2.0, 2.2);
    float seed = dot(channel, vec4(1.0, 2.0, 3.0, 4.0));
    float edge = 0.75 + 0.25 * Hash(floor(uv * 6.0) + seed) - 0.15 * Hash(floor(uv * 13.0) + seed * 7.0);
    return 1.0 - smoothstep(edge - 0.12, edge, length(centred));
#endif
}

void main() {
#ifdef WORLDPOS_TEXTURE_BASED
    vec2 texel = vUv;
    vec4 world = texture(_WorldPosTex, texel);
#else
    vec2 texel = gl_FragCoord.xy / uTargetSize;
    vec4 world = vec4(vPosition, 1.0);
#endif
    vec4 before = texture(_BloodMap, texel);
    float blood = before.r;
    if (world.a > 0.0) {
        for (int index = 0; index < SPLATS; ++index) {
            mat4 splat = _SplatTransforms[index];
            vec3 place = (splat * vec4(world.xyz, 1.0)).xyz;
            if (abs(place.x) > 1.0 || place.y < -0.025 || place.y > 0.975 || place.z < -0.5 || place.z > 0.025) continue;
            vec4 channel = vec4(splat[0][3], splat[1][3], splat[2][3], splat[3][3]);
            blood = max(blood, Shape(vec2(place.x * 0.5 + 0.5, place.y), channel));
        }
    }
    oColor = vec4(blood, 1.0 - blood, 0.0, 1.0);
}
#endif
