#include "core/storage/SaveDocument.h"

#include "base/Error.h"
#include "base/Log.h"

#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>

namespace Vexlo::Core {
namespace {

constexpr const char* Extension = ".bin";
constexpr const char* TemporaryExtension = ".tmp";
constexpr size_t HeaderSize = 9;
constexpr uint8_t Enciphered = 1;

/// What the CRC is XORed with to make the check word.
uint32_t KeyWord(const SaveKey& key) {
    if (!key) return 0;
    if (key->size() < sizeof(uint32_t)) throw Error(ErrorKind::Argument, "The key is shorter than 4 bytes");
    return SaveReader(*key).ReadInt32();
}

std::string Header(uint32_t checkWord, bool enciphered) {
    SaveWriter writer;
    writer.WriteInt32(static_cast<int32_t>(checkWord));
    writer.WriteByte(enciphered ? Enciphered : 0);
    return std::string(SaveDocument::BinaryTag) + writer.Bytes();
}

std::fstream Open(const std::string& path, std::ios::openmode mode) {
    std::fstream file(path, mode | std::ios::binary);
    if (!file) throw Error(ErrorKind::Io, "Cannot open " + path);
    return file;
}

std::optional<SaveDocument> TryLoad(const std::string& path, const SaveKey& key) {
    try {
        std::fstream file = Open(path, std::ios::in);
        return SaveDocument::LoadFromBinary(file, key);
    } catch (const std::exception& error) {
        Log::Error("Error reading savegame: {}", error.what());
        return std::nullopt;
    }
}

} // namespace

SaveDocument::SaveDocument(int version, std::shared_ptr<SaveObject> root)
    : Root(root ? std::move(root) : std::make_shared<SaveObject>()), Version(version) {}

bool SaveDocument::Save(const std::string& savePath, const SaveKey& encryptionKey) const {
    return SaveToBinary(savePath + Extension, encryptionKey);
}

std::optional<SaveDocument> SaveDocument::Load(const std::string& savePath, const SaveKey& encryptionKey) {
    return LoadFromBinary(savePath + Extension, encryptionKey);
}

DateTime SaveDocument::GetCreationDateUtc(const std::string& savePath, DateTime defaultDate) {
    struct statx facts{};
    if (statx(AT_FDCWD, (savePath + Extension).c_str(), 0, STATX_BTIME | STATX_MTIME, &facts) != 0) return defaultDate;
    return DateTime::FromUnixSeconds(facts.stx_mask & STATX_BTIME ? facts.stx_btime.tv_sec : facts.stx_mtime.tv_sec);
}

bool SaveDocument::SaveToBinary(const std::string& path, const SaveKey& encryptionKey) const {
    try {
        const std::string temporary = path + TemporaryExtension;
        {
            std::fstream file = Open(temporary, std::ios::out | std::ios::trunc);
            SaveToBinary(file, encryptionKey);
        }
        if (std::filesystem::exists(path)) std::filesystem::rename(path, path + BackupExtension);
        std::filesystem::rename(temporary, path);
        return true;
    } catch (const std::exception& error) {
        Log::Error("Error writing savegame: {}", error.what());
        return false;
    }
}

std::optional<SaveDocument> SaveDocument::LoadFromBinary(const std::string& path, const SaveKey& encryptionKey) {
    if (path.ends_with(BackupExtension)) return TryLoad(path, encryptionKey);
    std::error_code ignored;
    if (std::filesystem::exists(path, ignored)) {
        if (auto document = TryLoad(path, encryptionKey)) return document;
    }
    return TryLoad(path + BackupExtension, encryptionKey);
}

bool SaveDocument::SaveToBinary(std::iostream& stream, const SaveKey& encryptionKey) const {
    const uint32_t keyWord = KeyWord(encryptionKey);
    std::string body = ToRawBytes();
    SaveStream bodyStream(stream, encryptionKey);
    stream << Header(0, encryptionKey.has_value());
    bodyStream.Write(body);

    bodyStream.SetPosition(0);
    stream << Header(bodyStream.Crc() ^ keyWord, encryptionKey.has_value());
    bodyStream.Flush();
    return true;
}

std::optional<SaveDocument> SaveDocument::LoadFromBinary(std::iostream& stream, const SaveKey& encryptionKey) {
    std::string header(HeaderSize, '\0');
    if (!stream.read(header.data(), HeaderSize) || !header.starts_with(BinaryTag)) return std::nullopt;
    SaveReader headerReader(std::string_view(header).substr(BinaryTag.size()));
    const uint32_t checkWord = headerReader.ReadInt32();
    const bool enciphered = headerReader.ReadByte() == Enciphered;
    if (enciphered && !encryptionKey) return std::nullopt;

    const SaveKey key = enciphered ? encryptionKey : std::nullopt;
    if (SaveStream::GetCrc(stream) != (checkWord ^ KeyWord(key))) return std::nullopt;

    SaveStream bodyStream(stream, key);
    std::string body(bodyStream.Length() - bodyStream.Position(), '\0');
    body.resize(bodyStream.Read(body));
    SaveReader reader(body);
    SaveDocument document;
    document.ReadBinary(reader);
    return document;
}

std::string SaveDocument::ToRawBytes() const {
    SaveWriter writer;
    WriteBinary(writer);
    return writer.Bytes();
}

SaveDocument SaveDocument::FromRawBytes(std::string_view data) {
    SaveDocument document;
    SaveReader reader(data);
    if (!data.empty()) document.ReadBinary(reader);
    return document;
}

void SaveDocument::WriteBinary(SaveWriter& writer) const {
    KeyStore keyStore;
    writer.WriteInt32(Version);
    Root->WriteBinary(writer, &keyStore);
}

void SaveDocument::ReadBinary(SaveReader& reader) {
    KeyStore keyStore;
    Version = reader.ReadInt32();
    Root->ReadBinary(reader, &keyStore);
}

} // namespace Vexlo::Core
