// A clan badge's background with its bands running left to right.
#pragma queue 3000
#pragma pass blend=Alpha writesDepth=false cull=None
#include "Include/BadgeBands"

#ifdef FRAGMENT
void main() {
    oColor = BadgeColor(vBox.x);
}
#endif
