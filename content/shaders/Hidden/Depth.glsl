// Depth alone: pass 0 for the sun's shadow map, pass 1 for a camera's depth texture.
#pragma pass writesColor=false cull=None depthBias=1.5
#pragma pass writesColor=false
#include "Include/Placement"

#ifdef VERTEX
void main() {
    vec3 position, normal;
    Place(position, normal);
}
#else
void main() { oColor = vec4(1.0); }
#endif
