// An interface graphic with a band of light that sweeps across it now and then.
#pragma queue 3000
#pragma pass blend=Alpha writesDepth=false cull=None

#include "Include/UiGraphic"

#ifdef FRAGMENT
uniform sampler2D _MainTex;
// xy: the way the band moves across the graphic, from 0 to 1; z below 0 fades it on both sides.
uniform vec4 _Direction;
uniform vec4 _Color;
// Of the band, as a share of the graphic.
uniform float _Width;
// Seconds that one sweep takes, and seconds from the start of one to the start of the next.
uniform float _CicleTime;
uniform float _TimeStep;

void main() {
    vec4 color = vColor * texture(_MainTex, vUv);
    vec2 direction = normalize(_Direction.xy);
    float along = dot(vBox, direction) / (abs(direction.x) + abs(direction.y));
    float progress = mod(uTime, max(_TimeStep, 0.001)) / max(_CicleTime, 0.001);
    float centre = progress * (1.0 + 2.0 * _Width) - _Width;
    float distance = along - centre;
    float band = 1.0 - smoothstep(0.0, _Width, abs(distance));
    if (_Direction.z >= 0.0 && distance > 0.0) band *= 0.6;
    band *= step(progress, 1.0);
    oColor = vec4(mix(color.rgb, _Color.rgb, band * _Color.a), color.a);
}
#endif
