#include "bots/tutorial/TutorialMetagameHelper.h"

#include "base/Fields.h"

DESCRIBE(TutorialMetagameHelper)
