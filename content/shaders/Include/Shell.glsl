// The vertex stage of see-through shells. _OffsetAmount swells them, in metres.
#include "Include/Placement"

VARYING vec3 vPosition;
VARYING vec3 vLocal;
VARYING float vEdge; // 0 where the surface faces the eye, 1 on its outline

#ifdef VERTEX
uniform float _OffsetAmount;

void main() {
    vec3 normal;
    Place(vPosition, normal);
    vLocal = aPosition;
    vEdge = 1.0 - abs(dot(normal, normalize(uEye - vPosition)));
    if (_OffsetAmount != 0.0) gl_Position = uViewProjection * vec4(vPosition + normal * _OffsetAmount, 1.0);
}
#endif
