#include "bots/tutorial/TutorialHints.h"

#include "base/Fields.h"

DESCRIBE(TutorialMessage)
DESCRIBE(HelperThumb)
