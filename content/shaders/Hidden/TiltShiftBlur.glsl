// 0 shows the band in red; 1 blurs along _BlurOffsets; 2 mixes the blurred picture over _SourceTex outside the band.
#pragma pass depthTest=Always writesDepth=false cull=None
#pragma pass depthTest=Always writesDepth=false cull=None
#pragma pass depthTest=Always writesDepth=false cull=None
#include "Include/FullScreen"

#ifdef FRAGMENT
uniform sampler2D _MainTex, _SourceTex;
uniform vec4 _Direction, _Ranges, _BlurOffsets;
uniform float _Offset;

float Blurred(vec2 uv) {
    float across = abs(dot(uv - 0.5, vec2(-_Direction.y, _Direction.x)) + _Offset);
#ifdef _SMOOTHSTEP_ON
    return smoothstep(_Ranges.x, _Ranges.y, across);
#else
    return clamp((across - _Ranges.x) * _Ranges.z, 0.0, 1.0);
#endif
}

void main() {
#if PASS == 0
    vec4 color = texture(_MainTex, vUv);
    oColor = vec4(mix(color.rgb, vec3(1.0, 0.0, 0.0), 0.5 * Blurred(vUv)), color.a);
#elif PASS == 1
    vec2 step = _BlurOffsets.xy;
    oColor = 0.4 * texture(_MainTex, vUv) + 0.24 * (texture(_MainTex, vUv + step) + texture(_MainTex, vUv - step)) +
             0.06 * (texture(_MainTex, vUv + 2.0 * step) + texture(_MainTex, vUv - 2.0 * step));
#else
    oColor = mix(texture(_SourceTex, vUv), texture(_MainTex, vUv), Blurred(vUv));
#endif
}
#endif
