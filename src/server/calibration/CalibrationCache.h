#pragma once
#include <optional>
#include <string>

/// The one downloaded copy of a calibration file that the device keeps: enciphered, and named by its hash.
class CalibrationCache {
public:
    explicit CalibrationCache(const std::string& fileName) : _key("MetagameSumSaveKey" + fileName) {}

    /// Only such a text may become a file name or part of an address.
    static bool IsHash(std::string_view text);

    /// The cached text if it has that hash. Any other copy, and a damaged one, is deleted.
    std::optional<std::string> Read(const std::string& hash) const;
    void Store(const std::string& hash, const std::string& text) const;

private:
    /// The preference that holds the cached copy's hash.
    std::string _key;
};
