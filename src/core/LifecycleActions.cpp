/*
 * Registers the lifecycle components and marks the events of `DoItOn` as optional.
 */
#include "core/LifecycleActions.h"

#include "base/Fields.h"

DESCRIBE(DestroyOnDisable)
DESCRIBE(DoItOn, OPTIONAL(_onCreated, _onStarted, _onEnabled, _onDisabled, _onDestroyed))
