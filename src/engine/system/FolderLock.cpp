#include "engine/system/FolderLock.h"

#include "base/Error.h"

#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <fmt/core.h>

namespace Engine {

FolderLock::FolderLock(const std::filesystem::path& folder, std::string_view user) {
    std::error_code reportedBelow;
    std::filesystem::create_directories(folder, reportedBelow);
    _descriptor = open((folder / "lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (_descriptor < 0)
        throw Error(ErrorKind::Io, fmt::format("Cannot write to {}: {}", folder.string(), std::strerror(errno)));
    if (flock(_descriptor, LOCK_EX | LOCK_NB) == 0) return;
    close(_descriptor);
    throw Error(ErrorKind::Io,
                fmt::format("Another {} is using {}. Close it, or choose another folder with --data-dir.", user,
                            folder.string()));
}

FolderLock::~FolderLock() {
    close(_descriptor);
}

} // namespace Engine
