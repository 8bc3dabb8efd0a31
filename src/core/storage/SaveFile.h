#pragma once
#include <string>
#include <string_view>

namespace Vexlo::Core {

/// One text in one file, enciphered with AES under a key and IV derived from a password.
/// A name that would leave the folder never exists, and every other operation on it throws `Argument`.
class SaveFile {
public:
    SaveFile(std::string name, std::string path) : _name(std::move(name)), _path(std::move(path)) {}

    std::string FullPath() const { return _path + "/" + _name; }
    bool Exists() const;
    void Delete() const;
    void Write(std::string_view secret, std::string_view content) const;
    /// Throws `Io` for a missing file, and `CryptoError` for a wrong password or a damaged file.
    std::string Read(std::string_view secret) const;

private:
    std::string CheckedPath() const;

    std::string _name;
    std::string _path;
};

} // namespace Vexlo::Core
