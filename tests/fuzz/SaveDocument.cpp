#include "core/storage/SaveDocument.h"

#include <sstream>

using Vexlo::Core::SaveDocument;

// Whatever reads as a document must write, and read back as the same bytes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::optional<SaveDocument> document;
    try {
        std::stringstream file(bytes);
        SaveDocument::LoadFromBinary(file, "a key");
        document = SaveDocument::FromRawBytes(bytes);
    } catch (const Error&) {
        return 0;
    }
    const std::string written = document->ToRawBytes();
    if (SaveDocument::FromRawBytes(written).ToRawBytes() != written) std::abort();
    return 0;
}
