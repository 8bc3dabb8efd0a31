/*
 * Holds one process-wide set of allowed keys, which creating a component fills and a reset clears.
 * Checks may come from other threads, so every access to the set takes the mutex.
 */
#include "core/networking/CertificateValidator.h"

#include "base/Fields.h"
#include "core/networking/PinnedKeys.h"
#include "engine/scene/FrameLoop.h"
#include "platform/backend/BackendFolder.h"

namespace {

std::mutex mutex;
std::optional<PinnedKeys> serverCertificates;

void Allow(std::optional<PinnedKeys> keys) {
    const std::lock_guard lock(mutex);
    serverCertificates = std::move(keys);
}

ENGINE_ON_RESET([] { Allow(std::nullopt); })

} // namespace

DESCRIBE(CertificateValidator)

bool CertificateValidator::ValidateServerCertificate(const Crypto::Certificate& certificate) {
    const std::lock_guard lock(mutex);
    return serverCertificates && serverCertificates->Contains(certificate);
}

void CertificateValidator::OnCreated() {
    // The files are read before Allow takes the lock, so a check never waits for them.
    Allow(PinnedKeys(Platform::BackendFolder::ChatFiles));
}
