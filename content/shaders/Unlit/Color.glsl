// Solid, and untouched by light or fog.
#pragma pass
#include "Include/Unlit"
