#pragma once
#include <string>

/// Finds the application's private files folder.
class FileSystemFinder {
public:
    /// Where a phone keeps it.
    static std::string InternalDataPath();
    static std::string ExternalDataPath();
    static std::string NoMountDataPath();

    /// The absolute and the canonical path, as the device reports them. On failure they are empty and set `error`.
    static std::string GetAndroidDataPathWay1(std::string& error);
    static std::string GetAndroidDataPathWay2(std::string& error);
    /// The first of those that answers, else the data folder.
    static std::string GetFilePath();
};
