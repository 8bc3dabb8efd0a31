// Vertex colour times _Color, _Tint and the texture, which slides by _Scroll each second.
#pragma value _Color 1 1 1 1
#pragma value _Tint 1 1 1 1
#pragma value _Scroll 0 0
#pragma value _MainTexTiling 1 1 0 0
#include "Include/Placement"

VARYING vec4 vColor;
#ifdef HAS_MainTex
VARYING vec2 vUv;
#endif

#ifdef VERTEX
uniform vec4 _Color, _Tint, _MainTexTiling;
uniform vec2 _Scroll;

void main() {
    vec3 position, normal;
    Place(position, normal);
    vColor = aColor * _Color * _Tint;
#ifdef HAS_MainTex
    vUv = aUv * _MainTexTiling.xy + _MainTexTiling.zw + fract(_Scroll * uTime);
#endif
}
#else
uniform sampler2D _MainTex;

void main() {
    oColor = vColor;
#ifdef HAS_MainTex
    oColor *= texture(_MainTex, vUv, -0.5); // the sharper of the two nearest mipmaps
#endif
}
#endif
