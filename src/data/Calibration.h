#pragma once
#include <span>
#include <string>
#include <string_view>

class GameCatalog;
class Json;

/// The eleven files that hold the game's balance. The content compiler builds them from `content/calibration`.
namespace Calibration {

struct File {
    /// "weapons"
    std::string_view name;
    /// The short name of its record type: "WeaponInfo".
    std::string_view recordType;
    /// Hands the file's records to the catalogue's definitions. One whose id is missing is logged and keeps its record.
    void (*inject)(GameCatalog& catalog, const Json& contents, std::string_view recordType);

    /// The `TextAsset` that holds the packaged copy.
    std::string ResourceName() const { return "calibration/" + std::string(name); }
    std::string PackagedText() const;
    /// Throws `Format` for a text that is not such a file.
    void Inject(std::string_view text) const;
};

/// In the order in which they load.
std::span<const File> Files();

/// Calibrates from the packaged copies, as the back end and tests do.
void InjectPackaged();

} // namespace Calibration
