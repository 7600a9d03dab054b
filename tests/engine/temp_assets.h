#pragma once
// An asset root in a fresh temporary folder, removed again when the test ends.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace enginetest {

struct TempAssetDir {
    std::filesystem::path root =
        std::filesystem::temp_directory_path() /
        ("quova-assets-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    static inline int counter = 0;

    TempAssetDir() { std::filesystem::create_directories(root / "resources"); }
    ~TempAssetDir() { std::filesystem::remove_all(root); }
    TempAssetDir(const TempAssetDir&) = delete;
    TempAssetDir& operator=(const TempAssetDir&) = delete;

    // Writes `text` to `relative` under the root, making its folders.
    void Write(const std::string& relative, const std::string& text) const {
        std::filesystem::create_directories((root / relative).parent_path());
        std::ofstream(root / relative) << text;
    }
};

}  // namespace enginetest
