/*
 * Holds an exclusive `flock` on the file "lock" in the folder through one descriptor, kept open
 * from constructor to destructor. The file stays behind afterwards and its presence means nothing:
 * the kernel drops the lock with the descriptor, after a crash too.
 */
#include "engine/system/FolderLock.h"

#include "base/Error.h"

#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/statvfs.h>
#include <thread>
#include <unistd.h>

#include <fmt/core.h>

namespace Engine {
namespace {

constexpr std::chrono::milliseconds RetryEvery{50};

} // namespace

FolderLock::FolderLock(const std::filesystem::path& folder, std::string_view user, std::chrono::milliseconds patience) {
    std::error_code made;
    std::filesystem::create_directories(folder, made);
    // Without `O_CLOEXEC` a program started from here would inherit the descriptor, and could keep
    // the folder locked after this process ended.
    _descriptor = open((folder / "lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    // When the folder could not be made, that is the cause worth naming, not the missing folder that follows.
    if (_descriptor < 0)
        throw Error(ErrorKind::Io, fmt::format("Cannot write to {}: {}", folder.string(),
                                               made ? made.message() : std::string(std::strerror(errno))));
    const auto giveUp = std::chrono::steady_clock::now() + patience;
    // Tried once before the loop, so that zero patience still gets an attempt. With 120 ms, tries
    // fall at about 0, 50, 100 and 150 ms.
    bool locked = flock(_descriptor, LOCK_EX | LOCK_NB) == 0;
    while (!locked && std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(RetryEvery);
        locked = flock(_descriptor, LOCK_EX | LOCK_NB) == 0;
    }
    if (!locked) {
        // The destructor does not run when the constructor throws, so each throw after the opening
        // closes the descriptor itself.
        close(_descriptor);
        throw Error(ErrorKind::Io,
                    fmt::format("Another {} is using {}. Close it, or choose another folder with --data-dir.", user,
                                folder.string()));
    }
    struct statvfs disk{};
    // `f_bavail` leaves out blocks reserved for root. A failed query counts as no space, and so
    // refuses the folder.
    const uint64_t freeBytes = fstatvfs(_descriptor, &disk) == 0 ? uint64_t{disk.f_bavail} * disk.f_frsize : 0;
    if (freeBytes >= MinimumFreeBytes) return;
    close(_descriptor);
    throw Error(ErrorKind::Io, fmt::format("The disk of {} is full: {} MiB free, {} MiB needed", folder.string(),
                                           freeBytes >> 20, MinimumFreeBytes >> 20));
}

FolderLock::~FolderLock() {
    close(_descriptor);
}

} // namespace Engine
