#include "core/UniqueId.h"

// Whatever parses must print to a text that parses to the same id.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto id = UniqueId::TryParse({reinterpret_cast<const char*>(data), size});
    if (id && UniqueId::Parse(id->ToString()) != *id) std::abort();
    return 0;
}
