#pragma once
#include "core/storage/SaveDocument.h"
#include "engine/assets/Blob.h"
#include "engine/assets/DataAsset.h"

namespace Vexlo::Core {

/// A save document kept inside an asset.
class SaveDocumentAsset final : public Engine::DataAsset {
    DESCRIBED(SaveDocumentAsset)

public:
    /// A new copy at every call.
    SaveDocument Document() const { return SaveDocument::FromRawBytes(_data.bytes); }
    void SetDocument(const SaveDocument& document) { _data.bytes = document.ToRawBytes(); }

private:
    Blob _data;
};

} // namespace Vexlo::Core
