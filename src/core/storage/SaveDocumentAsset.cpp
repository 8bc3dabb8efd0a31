/*
 * Describes the blob of body bytes as the asset's field.
 */
#include "core/storage/SaveDocumentAsset.h"

#include "base/Fields.h"

namespace Vexlo::Core {

DESCRIBE(SaveDocumentAsset, FIELDS(_data))

} // namespace Vexlo::Core
