// What the device's stand-ins keep in the data folder, which anyone with the folder can edit: a damaged state is read
// as none, never a fault.
#include "base/Files.h"
#include "base/Log.h"
#include "engine/system/UserFolders.h"
#include "platform/plugins/BillingStandIn.h"
#include "platform/plugins/SignInStandIns.h"

#include "support/FuzzFolder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Log::SetConsoleLevel(Log::Level::Fault);
    static const FuzzFolder folder;
    static const std::filesystem::path plugins = [] {
        Engine::UserFolders::Use(folder.path);
        return Engine::UserFolders::Data() / "plugins";
    }();
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    Files::WriteAtomically(plugins / "billing.json", bytes);
    Files::WriteAtomically(plugins / "google-play.json", bytes);
    const Platform::BillingStandIn billing;
    const Platform::SignInStandIn signIn("google-play");
    (void)signIn.User();
    return 0;
}
