#pragma once

// For a definition's `.cpp`: field tables, and the types that its references name.
#include "base/Fields.h"
#include "core/localization/LocalizationKey.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Sprite.h"
