// scratch_directory.h — a private temporary directory for file tests.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace vorlix::testing {

// Holds a directory made by mkdtemp for as long as the object lives, and comes with helpers that
// read and write whole files byte for byte. Copying is off because two objects would remove the
// same directory.
class ScratchDirectory {
public:
    ScratchDirectory() {
        char pattern[] = "/tmp/vorlix-console-XXXXXX";
        const char* made = mkdtemp(pattern);
        path_ = made ? made : "/tmp";
    }
    ~ScratchDirectory() {
        std::error_code ignored;
        // Gives the owner his rights back first, since without them the directory could not be
        // emptied. The error_code forms keep the destructor from throwing.
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ignored);
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    // Joins the names without looking at the disk; an empty name gives the directory itself.
    std::string Path(const std::string& name = "") const {
        return name.empty() ? path_ : path_ + "/" + name;
    }

    // The number of entries in the directory (temporary files included).
    int EntryCount() const {
        int count = 0;
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(path_))
            ++count;
        return count;
    }

private:
    std::string path_;
};

// A file that cannot be opened gives an empty string, just as an empty file does.
inline std::string FileContent(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteFile(const std::string& path, const std::string& content) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
}

}  // namespace vorlix::testing
