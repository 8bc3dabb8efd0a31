/*
 * Reads and writes whole files through POSIX descriptors, with small name, folder and checksum
 * helpers beside them. WriteAtomically fills a temporary file, then renames it over the target.
 * Read and WriteAtomically report through Fail, which words the current errno, so nothing may
 * change errno between the failing call and Fail.
 */
#include "base/Files.h"

#include "base/Error.h"
#include "base/ScopeExit.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <zlib.h>

namespace Files {
namespace {

[[noreturn]] void Fail(const char* action, const std::filesystem::path& file) {
    throw Error(ErrorKind::Io, fmt::format("Cannot {} {}: {}", action, file.string(), std::strerror(errno)));
}

bool WriteAll(int descriptor, std::string_view bytes) {
    while (!bytes.empty()) {
        // write may take fewer bytes than offered, so the loop drops what went out and offers the
        // rest.
        const ssize_t written = write(descriptor, bytes.data(), bytes.size());
        if (written < 0 && errno != EINTR) return false;
        if (written > 0) bytes.remove_prefix(written);
    }
    return true;
}

} // namespace

std::string Read(const std::filesystem::path& file) {
    const int descriptor = open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) Fail("read", file);
    const ScopeExit closing{[descriptor] { close(descriptor); }};

    std::string bytes;
    char block[1 << 16];
    while (const ssize_t count = read(descriptor, block, sizeof block)) {
        if (count > 0)
            bytes.append(block, count);
        else if (errno != EINTR)
            Fail("read", file);
    }
    return bytes;
}

std::optional<std::string> TryRead(const std::filesystem::path& file) {
    try {
        return Read(file);
    } catch (const Error&) {
        return std::nullopt;
    }
}

void WriteAtomically(const std::filesystem::path& file, std::string_view bytes, Access access) {
    std::error_code reportedByTheWrite;
    std::filesystem::create_directories(file.parent_path(), reportedByTheWrite);

    // It sits beside the target because rename cannot cross file systems. mkostemp fills in the
    // X's in place, so this string then holds the real name.
    std::string temporary = file.string() + ".XXXXXX";
    const int descriptor = mkostemp(temporary.data(), O_CLOEXEC);
    if (descriptor < 0) Fail("write", file);
    const ScopeExit cleanUp{[&] {
        close(descriptor);
        unlink(temporary.c_str());
    }};

    // The data must reach the disk before the rename, or a crash could leave the final name on an
    // incomplete file. The && chain stops at the first failure and so keeps its errno.
    const bool written = fchmod(descriptor, access == Access::OwnerOnly ? 0600 : 0644) == 0 &&
                         WriteAll(descriptor, bytes) && fdatasync(descriptor) == 0 &&
                         rename(temporary.c_str(), file.c_str()) == 0;
    if (!written) Fail("write", file);
}

bool IsPlainName(std::string_view name) {
    // The explicit length keeps the NUL in the set; a bare literal would end before it.
    constexpr std::string_view Forbidden{"/\\\0", 3};
    return !name.empty() && name != "." && name != ".." && name.find_first_of(Forbidden) == std::string_view::npos;
}

std::filesystem::path ProgramFolder() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path();
}

} // namespace Files

uint32_t Crc32(std::string_view bytes) {
    return static_cast<uint32_t>(crc32_z(0, reinterpret_cast<const Bytef*>(bytes.data()), bytes.size()));
}
