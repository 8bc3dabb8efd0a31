#pragma once
#include "backend/server/Server.h"

namespace Backend {

/// The calibration that this back end plays by: the packaged files, unless the data folder has a
/// `calibration/<name>.json`.
class ServedContent final : public Service {
public:
    struct File {
        std::string name, hash, text;
    };

    explicit ServedContent(Server& server);

    const std::vector<File>& CalibrationFiles() const { return _files; }

private:
    Json HashOf(Request& request);

    std::vector<File> _files;
};

} // namespace Backend
