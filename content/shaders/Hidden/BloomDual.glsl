// 0 keeps the bright part of the colour, 1 the part that alpha marks; 2 halves, 3 doubles back; 4 adds the bloom
// to _SourceTex, 5 shows it alone.
#pragma passes 6 depthTest=Always writesDepth=false cull=None
#include "Include/FullScreen"
#include "Include/Bloom"

#ifdef FRAGMENT
uniform sampler2D _MainTex, _SourceTex;
uniform vec4 uSourceTexel;
uniform float _BloomIntensity;

void main() {
    vec2 texel = uSourceTexel.xy * 0.5;
#if PASS == 0
    oColor = vec4(Bright(Down(_MainTex, vUv, texel).rgb), 1.0);
#elif PASS == 1
    vec4 color = Down(_MainTex, vUv, texel);
    oColor = vec4(color.rgb * color.a, 1.0);
#elif PASS == 2
    oColor = Down(_MainTex, vUv, texel);
#elif PASS == 3
    oColor = Up(_MainTex, vUv, texel);
#elif PASS == 4
    vec4 source = texture(_SourceTex, vUv);
    oColor = vec4(source.rgb + Up(_MainTex, vUv, texel).rgb * _BloomIntensity, source.a);
#else
    oColor = vec4(Up(_MainTex, vUv, texel).rgb * _BloomIntensity, 1.0);
#endif
}
#endif
