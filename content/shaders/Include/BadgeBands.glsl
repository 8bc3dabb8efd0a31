// A clan badge's background: up to three colour bands along one axis. The first band is _LeftRange wide and the
// last _RightRange; with both at 1 the whole badge takes the first colour.
#include "Include/UiGraphic"

#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform vec4 _LeftColor;
uniform vec4 _MidColor;
uniform vec4 _RightColor;
uniform float _LeftRange;
uniform float _RightRange;

// `along` runs from 0 at the first band to 1 at the last.
vec4 BadgeColor(float along) {
    vec4 band = _MidColor;
    if (along < _LeftRange || _LeftRange >= 1.0) band = _LeftColor;
    else if (along > 1.0 - _RightRange) band = _RightColor;
    return vColor * band * texture(_MainTex, vUv);
}
#endif
