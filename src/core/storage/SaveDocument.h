#pragma once
#include "base/DateTime.h"
#include "core/storage/SaveStream.h"
#include "core/storage/SaveValue.h"

namespace Vexlo::Core {

/// A versioned tree of values, kept in a checked and optionally enciphered file with a backup.
/// The file is the tag, a check word, a key flag and the body. A key has at least 4 bytes.
class SaveDocument {
public:
    static constexpr int UndefinedVersion = 0;
    static constexpr std::string_view BinaryTag = "FSD1";
    static constexpr const char* BackupExtension = ".bkp";

    explicit SaveDocument(int version = UndefinedVersion, std::shared_ptr<SaveObject> root = nullptr);
    explicit SaveDocument(std::shared_ptr<SaveObject> root) : SaveDocument(UndefinedVersion, std::move(root)) {}

    /// These work on `savePath` + ".bin".
    bool Save(const std::string& savePath, const SaveKey& encryptionKey = std::nullopt) const;
    static std::optional<SaveDocument> Load(const std::string& savePath, const SaveKey& encryptionKey = std::nullopt);
    static DateTime GetCreationDateUtc(const std::string& savePath, DateTime defaultDate);

    /// Keeps the previous file as the backup. A failure is logged and leaves the previous document loadable.
    bool SaveToBinary(const std::string& path, const SaveKey& encryptionKey) const;
    /// Falls back to the backup when the file is missing or cannot be read. Failures are logged.
    static std::optional<SaveDocument> LoadFromBinary(const std::string& path, const SaveKey& encryptionKey);

    /// The stream must be seekable and at its start. Failures are thrown.
    bool SaveToBinary(std::iostream& stream, const SaveKey& encryptionKey) const;
    /// None when the tag, the key or the check word does not match; a malformed body throws.
    static std::optional<SaveDocument> LoadFromBinary(std::iostream& stream, const SaveKey& encryptionKey);

    /// The body alone.
    std::string ToRawBytes() const;
    static SaveDocument FromRawBytes(std::string_view data);
    void WriteBinary(SaveWriter& writer) const;
    void ReadBinary(SaveReader& reader);

    std::shared_ptr<SaveObject> Root;
    int Version;
};

} // namespace Vexlo::Core
