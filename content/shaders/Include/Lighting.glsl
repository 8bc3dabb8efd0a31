uniform vec3 uSunDirection; // towards the sun
uniform vec3 uSunColor, uAmbientSky, uAmbientHorizon, uAmbientGround;
uniform int uLampCount;
uniform vec4 uLampPlaces[4]; // position, and one over the range squared
uniform vec4 uLampColors[4];

vec3 AmbientLight(vec3 normal) {
    vec3 light = mix(uAmbientHorizon, normal.y > 0.0 ? uAmbientSky : uAmbientGround, abs(normal.y));
    // Walls that face different ways must differ in the shade too, or corners vanish.
    return light * (1.0 + 0.09 * normal.x - 0.05 * normal.z);
}

// The square root keeps floors bright under a low sun.
vec3 SunLight(vec3 normal) { return uSunColor * sqrt(max(dot(normal, uSunDirection), 0.0)); }

vec3 LampLight(vec3 position, vec3 normal) {
    vec3 light = vec3(0.0);
    for (int index = 0; index < uLampCount; ++index) {
        vec3 toLamp = uLampPlaces[index].xyz - position;
        float reach = max(1.0 - dot(toLamp, toLamp) * uLampPlaces[index].w, 0.0);
        light += uLampColors[index].rgb * reach * reach * max(dot(normal, normalize(toLamp)), 0.0);
    }
    return light;
}

#ifdef SUN_SHADOWS
uniform mat4 uWorldToShadow;
uniform vec2 uShadowTexel; // its size in the map and in metres
uniform float uShadowStrength;

vec3 ShadowPlace(vec3 position, vec3 normal) {
    return (uWorldToShadow * vec4(position + normal * uShadowTexel.y * 1.2, 1.0)).xyz;
}

#ifdef FRAGMENT
uniform highp sampler2DShadow uShadowMap;

// 1 in full sun. The map's border is left clear, so that everything beyond it is lit.
float Sunlit(vec3 place) {
#ifdef SOFT_SHADOWS
    vec3 across = vec3(0.75, 0.25, 0.0) * uShadowTexel.x, along = vec3(-across.y, across.x, 0.0);
    float lit = 0.25 * (texture(uShadowMap, place + across) + texture(uShadowMap, place - across) +
                        texture(uShadowMap, place + along) + texture(uShadowMap, place - along));
#else
    float lit = texture(uShadowMap, place);
#endif
    return mix(1.0, lit, uShadowStrength);
}
#endif
#endif

#if defined(VOLUMETRIC_PROBES_SAMPLE_MODE_L0) || defined(VOLUMETRIC_PROBES_SAMPLE_MODE_L1)
uniform sampler2D _volumetricProbeMap;
uniform mat4 _volumetricProbeProjection;

// The probe map is a plan of the unit cube around the probe that tints the ambient light.
vec3 ProbeTint(vec3 position, vec3 normal) {
#ifdef VOLUMETRIC_PROBES_SAMPLE_MODE_L1
    position += normal;
#endif
    return textureLod(_volumetricProbeMap, (_volumetricProbeProjection * vec4(position, 1.0)).xz + 0.5, 0.0).rgb;
}
#else
vec3 ProbeTint(vec3 position, vec3 normal) { return vec3(1.0); }
#endif

#ifdef SHADOW_PROBES_ON
uniform mat4 _shadowProbeProjection;
uniform vec4 _shadowProbeParameters; // bias, and bias plus the soft edge, as shares of the probe's half-depth

// Where a point lies in the probe's map, and how deep.
vec3 ProbePlace(vec3 position) { return (_shadowProbeProjection * vec4(position, 1.0)).xyz * 0.5 + 0.5; }

#ifdef FRAGMENT
uniform sampler2D _shadowProbeMap;

// 1 in full sun, and outside the probe's box. The four nearest texels are compared one by one and their answers
// blended, which keeps the edge of a shadow straight where the map is coarse.
float ProbeSunlit(vec3 place) {
    if (any(lessThan(place, vec3(0.0))) || any(greaterThan(place, vec3(1.0)))) return 1.0;
    vec2 size = vec2(textureSize(_shadowProbeMap, 0));
    vec2 texel = place.xy * size - 0.5, base = floor(texel), blend = texel - base;
    float lower = -_shadowProbeParameters.x, upper = _shadowProbeParameters.y - 2.0 * _shadowProbeParameters.x;
    vec4 lit;
    for (int corner = 0; corner < 4; ++corner) {
        ivec2 at = clamp(ivec2(base) + ivec2(corner & 1, corner >> 1), ivec2(0), ivec2(size) - 1);
        float behind = (place.z - texelFetch(_shadowProbeMap, at, 0).r) * 2.0;
        lit[corner] = 1.0 - smoothstep(lower, upper, behind);
    }
    return mix(mix(lit.x, lit.y, blend.x), mix(lit.z, lit.w, blend.x), blend.y);
}
#endif
#endif
