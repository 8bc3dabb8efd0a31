/*
 * Loads the shared download settings and computes the SHA-1 by which calibration files are named
 * and checked.
 */
#include "server/calibration/MetagameDataConfig.h"

#include "base/Fields.h"
#include "base/Text.h"
#include "engine/assets/Resources.h"
#include "platform/crypto/Digest.h"
#include "server/client/AddressProvider.h"

DESCRIBE(MetagameDataConfig, FIELDS(_downloadUrlProvider, _cachePassword))

MetagameDataConfig& MetagameDataConfig::Data() {
    static Ref<MetagameDataConfig> data;
    // Loaded on the first call and kept; an emptied reference makes the next call load it again.
    if (!data) data = Engine::Resources::Load<MetagameDataConfig>("MetagameDataConfig");
    return *data;
}

std::string MetagameDataConfig::DownloadUrl() const {
    return _downloadUrlProvider->Address();
}

std::string MetagameDataConfig::GetChecksum(std::string_view file) {
    return Text::ToHex(Crypto::Sha1(file));
}
