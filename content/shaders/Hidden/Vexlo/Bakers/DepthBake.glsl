// The depth of what the sun sees, from 0 at the bake camera to 1 at the far side of the probe's box.
#pragma pass cull=None
#include "Include/Placement"

#ifdef VERTEX
void main() {
    vec3 position, normal;
    Place(position, normal);
}
#else
void main() { oColor = vec4(gl_FragCoord.z); }
#endif
