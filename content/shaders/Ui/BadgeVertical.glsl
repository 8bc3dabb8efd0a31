// A clan badge's background with its bands running top to bottom.
#pragma queue 3000
#pragma pass blend=Alpha writesDepth=false cull=None
#include "Include/BadgeBands"

#ifdef FRAGMENT
void main() {
    oColor = BadgeColor(1.0 - vBox.y);
}
#endif
