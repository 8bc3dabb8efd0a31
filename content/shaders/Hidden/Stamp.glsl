// A picture laid over the target by its alpha: the stamps of painted targets.
#pragma pass blend=Alpha depthTest=Always writesDepth=false cull=None
#include "Include/FullScreen"

#ifdef FRAGMENT
uniform sampler2D _MainTex;

void main() { oColor = texture(_MainTex, vUv); }
#endif
