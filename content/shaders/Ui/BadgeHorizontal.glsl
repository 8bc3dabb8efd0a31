// A clan badge's background: up to three colour bands running left to right. The first band is _LeftRange wide and
// the last _RightRange; with both at 1 the whole badge takes the first colour.
#pragma queue 3000
#pragma pass blend=Alpha writesDepth=false cull=None

VARYING vec4 vColor;
VARYING vec2 vUv;
VARYING vec2 vBox;

#ifdef VERTEX
void main() {
    vColor = aColor;
    vUv = aUv;
    vBox = aUv2;
    gl_Position = uViewProjection * uModel * vec4(aPosition, 1.0);
}
#else
uniform sampler2D _MainTex;
uniform vec4 _LeftColor;
uniform vec4 _MidColor;
uniform vec4 _RightColor;
uniform float _LeftRange;
uniform float _RightRange;

void main() {
    float along = vBox.x;
    vec4 band = _MidColor;
    if (along < _LeftRange || _LeftRange >= 1.0) band = _LeftColor;
    else if (along > 1.0 - _RightRange) band = _RightColor;
    oColor = vColor * band * texture(_MainTex, vUv);
}
#endif
