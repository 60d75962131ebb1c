#pragma once
// A private folder under the system's temporary folder, removed with everything in it.

#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

namespace tavoline::testing {

class TempFolder {
  public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tavoline-test-XXXXXX");
        path_ = ::mkdtemp(pattern.data());
    }
    ~TempFolder() {
        // Folders a test made read-only must become writable again to be removed.
        std::error_code error;
        for (auto& entry : std::filesystem::recursive_directory_iterator(path_, error)) {
            if (entry.is_directory(error)) ::chmod(entry.path().c_str(), 0700);
        }
        std::filesystem::remove_all(path_, error);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

  private:
    std::filesystem::path path_;
};

}  // namespace tavoline::testing
