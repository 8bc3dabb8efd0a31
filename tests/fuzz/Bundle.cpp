// Packed data: the binary form of JSON, the bundle's index, and the trees and assets in it.

#include "base/Log.h"
#include "engine/assets/AssetStore.h"
#include "engine/scene/FrameLoop.h"

using namespace Engine;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Log::SetConsoleLevel(Log::Level::Fault);
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    // Once as a whole file, and once wrapped so that the checksums let it through to the tree reader.
    for (const std::string& file :
         {bytes, Archive::Write("", {{{.path = "tree", .kind = EntryKind::Template}, bytes}})}) {
        try {
            AssetStore::UsePackage(Archive::FromBytes(file));
            AssetStore::Load("tree");
        } catch (const Error&) {
        }
    }
    World::Reset();
    return 0;
}
