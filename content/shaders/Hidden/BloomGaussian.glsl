// 0 and 1 pick the bright part as in BloomDual; 2 blurs along _BlurDir with paired Gaussian taps; 3 adds the
// bloom to _SourceTex, 4 shows it alone.
#pragma passes 5 depthTest=Always writesDepth=false cull=None
#include "Include/FullScreen"
#include "Include/Bloom"

#ifdef FRAGMENT
uniform sampler2D _MainTex, _SourceTex;
uniform vec4 uSourceTexel, _BlurDir;
uniform vec4 _BlurWeights[10]; // weight, and offset in texels
uniform float _BloomIntensity, _BlurSamples;

void main() {
#if PASS == 0
    oColor = vec4(Bright(Down(_MainTex, vUv, uSourceTexel.xy).rgb), 1.0);
#elif PASS == 1
    vec4 color = Down(_MainTex, vUv, uSourceTexel.xy);
    oColor = vec4(color.rgb * color.a, 1.0);
#elif PASS == 2
    vec4 sum = texture(_MainTex, vUv) * _BlurWeights[0].x;
    for (int k = 1; k < 10; ++k) {
        if (float(k) >= _BlurSamples) break;
        vec2 reach = _BlurDir.xy * uSourceTexel.xy * _BlurWeights[k].y;
        sum += (texture(_MainTex, vUv + reach) + texture(_MainTex, vUv - reach)) * _BlurWeights[k].x;
    }
    oColor = sum;
#elif PASS == 3
    vec4 source = texture(_SourceTex, vUv);
    oColor = vec4(source.rgb + texture(_MainTex, vUv).rgb * _BloomIntensity, source.a);
#else
    oColor = vec4(texture(_MainTex, vUv).rgb * _BloomIntensity, 1.0);
#endif
}
#endif
