#pragma once
#include "base/DateTime.h"

namespace AssetSystem {

/// How the load of one bundle went.
struct LoadStats {
    /// 0 for a file.
    int64_t StatusCode = 0;
    /// It came from neither a file nor the cache.
    bool IsDownload = false;
    uint64_t DownloadedBytes = 0;
    TimeSpan Duration;
    bool IsBackground = false;
};

} // namespace AssetSystem
