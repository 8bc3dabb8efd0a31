/*
 * Collects the public keys of certificate files and compares others with them. If no file can be
 * used the list stays empty, which callers can test with IsEmpty.
 */
#include "core/networking/PinnedKeys.h"

#include "base/Log.h"
#include "platform/backend/BackendFolder.h"
#include "platform/crypto/CryptoError.h"

#include <algorithm>

PinnedKeys::PinnedKeys(std::span<const char* const> files) {
    for (const char* file : files) {
        try {
            if (const auto bytes = Platform::BackendFolder::Read(file)) {
                _keys.push_back(Crypto::Certificate(*bytes).PublicKey());
            }
        } catch (const CryptoError& error) {
            Log::Error("{}: {}", file, error.what());
        }
    }
}

bool PinnedKeys::Contains(const Crypto::Certificate& certificate) const {
    // Compares keys, not whole certificates, so a renewed certificate with the same key still
    // matches.
    return std::ranges::count(_keys, certificate.PublicKey()) > 0;
}
