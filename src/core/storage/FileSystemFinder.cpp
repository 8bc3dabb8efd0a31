#include "core/storage/FileSystemFinder.h"

#include "core/services/AndroidUtils.h"
#include "engine/system/UserFolders.h"

namespace {

std::string FilesBelow(const char* root) {
    return root + Vexlo::AndroidUtils::PackageName() + "/files";
}

std::string AskForFilesDir(std::string& error, bool canonical) {
    error.clear();
    try {
        const auto path = Vexlo::AndroidUtils::Activity().Call<std::string>("getFilesDir");
        return canonical ? std::filesystem::canonical(path).string() : path;
    } catch (const std::exception& failure) {
        error = std::string("exception: ") + failure.what();
        return {};
    }
}

} // namespace

std::string FileSystemFinder::InternalDataPath() {
    return FilesBelow("/data/data/");
}

std::string FileSystemFinder::ExternalDataPath() {
    return FilesBelow("/mnt/sdcard/Android/data/");
}

std::string FileSystemFinder::NoMountDataPath() {
    return FilesBelow("/sdcard/Android/data/");
}

std::string FileSystemFinder::GetAndroidDataPathWay1(std::string& error) {
    return AskForFilesDir(error, false);
}

std::string FileSystemFinder::GetAndroidDataPathWay2(std::string& error) {
    return AskForFilesDir(error, true);
}

std::string FileSystemFinder::GetFilePath() {
    std::string error;
    for (const auto way : {&GetAndroidDataPathWay1, &GetAndroidDataPathWay2}) {
        if (std::string path = way(error); !path.empty()) return path;
    }
    return Engine::UserFolders::Data();
}
