#pragma once
#include "base/Error.h"

/// A key, certificate or cipher text cannot be used.
class CryptoError : public Error {
public:
    using Error::Error;
};
