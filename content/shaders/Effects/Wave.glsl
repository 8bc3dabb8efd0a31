// The ring of a scan that runs out from the global _epicenter. _offsets holds the ring's sharpness, its phase, the
// sharpness of the fade at the end and one over the reach.
#pragma queue 3000
#pragma pass blend=Additive writesDepth=false cull=None depthBias=-2
#include "Include/Shell"

#ifdef FRAGMENT
uniform vec4 _color, _epicenter, _offsets;

void main() {
    float along = distance(vPosition, _epicenter.xyz) * _offsets.w;
    float ring = max(1.0 - abs(along * _offsets.x + _offsets.y), 0.0);
    oColor = vec4(_color.rgb, _color.a * ring * clamp((1.0 - along) * _offsets.z, 0.0, 1.0));
}
#endif
