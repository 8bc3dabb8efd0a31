// 0 takes the bright shapes at half size; 1 halves, 2 doubles back; 3 adds a glow of _GlowColor round them to
// _SourceTex; 4 reads the blur as a distance and draws a rim where it falls to _GlowIntensity.
#pragma passes 5 depthTest=Always writesDepth=false cull=None
#include "Include/FullScreen"
#include "Include/Bloom"

#ifdef FRAGMENT
uniform sampler2D _MainTex, _SourceTex;
uniform vec4 uSourceTexel, _GlowColor;
uniform float _GlowIntensity;

float Shape(vec3 color) { return smoothstep(0.6, 0.9, max(color.r, max(color.g, color.b))); }

void main() {
    vec2 texel = uSourceTexel.xy * 0.5;
#if PASS == 0
    float shape = Shape(Down(_MainTex, vUv, texel).rgb);
    oColor = vec4(shape, shape, shape, 1.0);
#elif PASS == 1
    oColor = Down(_MainTex, vUv, texel);
#elif PASS == 2
    oColor = Up(_MainTex, vUv, texel);
#elif PASS == 3
    vec4 source = texture(_SourceTex, vUv);
    float glow = Up(_MainTex, vUv, texel).r * (1.0 - Shape(source.rgb));
    oColor = vec4(source.rgb + _GlowColor.rgb * glow * _GlowIntensity * 0.25, source.a);
#else
    vec4 source = texture(_SourceTex, vUv);
    float near = Up(_MainTex, vUv, texel).r;
    float rim = smoothstep(_GlowIntensity * 0.5, _GlowIntensity, near) * (1.0 - Shape(source.rgb));
    oColor = vec4(mix(source.rgb, _GlowColor.rgb, rim * _GlowColor.a), source.a);
#endif
}
#endif
