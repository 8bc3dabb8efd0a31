// Open water: it mirrors the haze at a slant, and bands of ripples catch the sun. The vertex colour is its depth's.
#pragma pass
#include "Include/Placement"
#include "Include/Lighting"
#include "Include/Fog"

VARYING vec3 vPosition;
VARYING vec4 vDeep; // and the raw fog

#ifdef VERTEX
void main() {
    vec3 normal;
    Place(vPosition, normal);
    vDeep = vec4(aColor.rgb, RawFog(gl_Position.w));
}
#else
#ifdef PLANAR_REFLECTION_ON
uniform sampler2D _reflectionLight;
#endif

// From -1 to 1 and back in straight lines, which gives the ripples hard edges like the rest of the world.
float Zigzag(float phase) { return abs(fract(phase) - 0.5) * 4.0 - 1.0; }

void main() {
    vec3 sight = normalize(vPosition - uEye);
    float ripple = Zigzag(vPosition.z * 0.31 + uTime * 0.16 + 0.3 * Zigzag(vPosition.x * 0.13 + vPosition.z * 0.05)) +
                   Zigzag(vPosition.z * 0.17 - vPosition.x * 0.07 - uTime * 0.11);
    ripple *= clamp(-sight.y * 14.0, 0.0, 1.0);
    float slant = 1.0 + sight.y;
    slant *= slant * slant;
    vec3 color = mix(vDeep.rgb, uFogColor, slant * slant * 0.5 + step(0.9, ripple) * 0.13);
#ifdef PLANAR_REFLECTION_ON
    // The mirrored camera stands upright, so its picture is upside down against ours.
    vec2 screen = gl_FragCoord.xy / uTargetSize;
    vec2 mirrored = vec2(screen.x, 1.0 - screen.y) + vec2(ripple * 0.003, ripple * 0.008);
    vec3 reflected = texture(_reflectionLight, clamp(mirrored, 0.0, 1.0)).rgb;
    color = mix(color, reflected * 0.9 + uFogColor * 0.1, 0.3 + 0.5 * min(slant * 4.0, 1.0));
#endif
    float towardsSun = dot(normalize(sight.xz), normalize(uSunDirection.xz));
    color += uSunColor * clamp((towardsSun - 0.985 + ripple * 0.012) * 60.0, 0.0, 0.6);
    oColor = vec4(mix(color, uFogColor, FogAmount(vDeep.a)), 1.0);
}
#endif
