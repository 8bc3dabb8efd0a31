// Light is worked out at the corners, which is exact for flat faces and leaves a software renderer little to do at
// each pixel: one shadow look-up and the fog.
#pragma value _Color 1 1 1 1
#pragma value _Tint 1 1 1 1
#pragma value _ColorAdd 0 0 0 0
#pragma value _RimColor 0 0 0 0
#pragma value _Gloss 0.12
#pragma value _Glow 0
#pragma value _EmissiveColor 1 1 1 1
#pragma value _emissiveColor 1 1 1 1
#pragma value _emissiveMultiplier 1
#pragma value _MainTexTiling 1 1 0 0
#include "Include/Placement"
#include "Include/Lighting"
#include "Include/Fog"
#ifdef BLOODMAP_ON
#include "Include/BloodMap"
#endif

#if defined(QUALITY_2) || defined(QUALITY_3) || defined(QUALITY_4)
#define FINE_LIGHT
#endif
#if defined(SUN_SHADOWS) || defined(SHADOW_PROBES_ON)
#define SHADED_SUN
#endif

VARYING vec4 vShaded; // the colour out of the sun, and the raw fog
#ifdef SHADED_SUN
VARYING vec3 vSun;
#endif
#ifdef SUN_SHADOWS
VARYING vec3 vShadowPlace;
#endif
#ifdef SHADOW_PROBES_ON
VARYING vec3 vProbePlace;
#endif
#ifdef BLOODMAP_ON
VARYING vec3 vBloodPlace; // the atlas texel, and where the surface is, against what the atlas holds there
VARYING vec3 vBloodPosition;
#endif
#if defined(FINE_LIGHT) || defined(HEIGHT_FOG_GLOBAL_ON)
VARYING vec3 vPosition;
#endif
#ifdef FINE_LIGHT
VARYING vec3 vNormal;
VARYING vec3 vPaint;
#endif
#ifdef HAS_MainTex
VARYING vec2 vUv;
#endif
#ifdef SEE_THROUGH
VARYING float vAlpha;
#endif

#ifdef VERTEX
uniform vec4 _Color, _Tint, _RimColor, _MainTexTiling;
uniform vec3 _ColorAdd, _EmissiveColor, _emissiveColor;
uniform float _Glow, _emissiveMultiplier;
uniform mat4 _colorCorrection;

void main() {
    vec3 position, normal;
    Place(position, normal);

    vec3 paint = aColor.rgb * _Color.rgb * mix(vec3(1.0), _Tint.rgb, aFinish.y);
    paint = (_colorCorrection * vec4(paint, 1.0)).rgb;
    float glow = max(aFinish.x, _Glow);
    vec3 emitted = paint * _EmissiveColor * _emissiveColor * _emissiveMultiplier * glow;
    paint *= 1.0 - 0.85 * glow;

    float edge = 1.0 - abs(dot(normal, normalize(uEye - position)));
    vec3 shaded = paint * AmbientLight(normal) * ProbeTint(position, normal) + emitted + _ColorAdd +
                  _RimColor.rgb * _RimColor.a * edge * edge;
#ifdef FINE_LIGHT
    vNormal = normal;
    vPaint = paint;
#else
    shaded += paint * LampLight(position, normal);
#endif
#ifdef SHADED_SUN
    vSun = paint * SunLight(normal);
#else
    shaded += paint * SunLight(normal);
#endif
#ifdef SUN_SHADOWS
    vShadowPlace = ShadowPlace(position, normal);
#endif
#ifdef SHADOW_PROBES_ON
    vProbePlace = ProbePlace(position);
#endif
#ifdef BLOODMAP_ON
    vBloodPlace = BloodAtlasPlace(position, normal);
    vBloodPosition = position;
#endif
    vShaded = vec4(shaded, RawFog(gl_Position.w));
#if defined(FINE_LIGHT) || defined(HEIGHT_FOG_GLOBAL_ON)
    vPosition = position;
#endif
#ifdef HAS_MainTex
    vUv = aUv * _MainTexTiling.xy + _MainTexTiling.zw;
#endif
#ifdef SEE_THROUGH
    vAlpha = aColor.a * _Color.a * _Tint.a;
#endif
}
#else
uniform sampler2D _MainTex;
uniform float _Gloss;
uniform float _ShadowIgnore; // 1 for renderers that take no shadows
#ifdef BLOODMAP_ON
uniform sampler2D _BloodMap;
uniform highp sampler2D _WorldPosTex;
uniform vec4 _BloodColor;

// Red is the blood; a texel that holds another surface (one nearer the atlas's viewer) is not this one's.
float BloodOn(vec3 place, vec3 position) {
    vec4 owner = texture(_WorldPosTex, place.xy);
    if (owner.a > 0.0 && distance(owner.xyz, position) > 0.6) return 0.0;
    return texture(_BloodMap, place.xy).r;
}
#endif

void main() {
    vec4 color = vec4(vShaded.rgb, 1.0);
    float sunlit = 1.0;
#ifdef SUN_SHADOWS
    sunlit = Sunlit(vShadowPlace);
#endif
#ifdef SHADOW_PROBES_ON
    sunlit = min(sunlit, ProbeSunlit(vProbePlace));
#endif
#ifdef SHADED_SUN
    sunlit = mix(sunlit, 1.0, _ShadowIgnore);
    color.rgb += vSun * sunlit;
#endif
#ifdef FINE_LIGHT
    vec3 normal = normalize(vNormal);
    float glint = max(dot(normal, normalize(normalize(uEye - vPosition) + uSunDirection)), 0.0);
    color.rgb += vPaint * LampLight(vPosition, normal) + SunLight(normal) * pow(glint, 32.0) * _Gloss * sunlit;
#endif
#ifdef BLOODMAP_ON
    float blood = BloodOn(vBloodPlace, vBloodPosition);
    color.rgb = mix(color.rgb, _BloodColor.rgb * (0.35 + 0.65 * color.rgb), smoothstep(0.2, 0.6, blood) * 0.9);
#endif
#ifdef SEE_THROUGH
    color.a = vAlpha;
#endif
#ifdef HAS_MainTex
    color *= texture(_MainTex, vUv);
#endif
#ifdef HEIGHT_FOG_GLOBAL_ON
    color.rgb = AddHeightFog(color.rgb, vPosition);
#endif
    oColor = vec4(mix(color.rgb, uFogColor, FogAmount(vShaded.a)), color.a);
}
#endif
