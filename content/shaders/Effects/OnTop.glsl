// Markers that walls do not hide.
#pragma queue 4000
#pragma pass blend=Alpha writesDepth=false cull=None depthTest=Always
#include "Include/Unlit"
