#pragma once
#include "platform/crypto/Certificate.h"

#include <span>

/// The public keys of some certificates of the joined back end.
class PinnedKeys {
public:
    /// Files that are missing or damaged are left out.
    explicit PinnedKeys(std::span<const char* const> files);

    bool IsEmpty() const { return _keys.empty(); }
    bool Contains(const Crypto::Certificate& certificate) const;

private:
    std::vector<std::string> _keys;
};
