// The vertex stage of an interface graphic: its colour, its texture's place, and in vBox where the point lies in
// the graphic's own rectangle, from 0 to 1 on each axis.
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
#endif
