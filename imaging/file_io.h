#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace tessivo {

using Bytes = std::vector<std::uint8_t>;

bool fileExists(const std::string& path);
// Size of a file in bytes, or -1 when it does not exist.
std::int64_t fileSizeOf(const std::string& path);
// Whole file; throws Error naming the file when it cannot be read.
Bytes readFile(const std::string& path);
// Writes through a temporary file in the same folder and a rename, so an
// existing file survives a failed write. The new file gets the given
// permissions less the umask. Throws Error naming the file.
void writeFileAtomic(const std::string& path, const Bytes& data, unsigned permissions = 0644);
void writeFileAtomic(const std::string& path, const std::string& data, unsigned permissions = 0644);
// Writes a scratch file in place, without the flush and rename of writeFileAtomic:
// for intermediate files in the private temporary folder. Throws Error naming the file.
void writeScratchFile(const std::string& path, const Bytes& data);
// Removes a file if it exists; true when it is gone afterwards.
bool removeFile(const std::string& path);

// Path helpers on UTF-8 strings.
std::string fileNameOf(const std::string& path);
std::string folderOf(const std::string& path);
// Lower-cased extension with its dot ("" when the name has no dot).
std::string fileKindOf(const std::string& path);
// The path with its extension (from the last dot of the name) replaced.
std::string replaceExtension(const std::string& path, const std::string& extension);
// The file beside `path` with the given lower-case extension, found as a
// case-insensitive file system would: when only the upper-case variant
// exists ("BILD.RAW" for ".raw"), that one; otherwise the lower-case one.
std::string siblingPath(const std::string& path, const std::string& extension);

} // namespace tessivo

namespace tessivo {

// A private (0700) folder inside the system temporary folder, removed with
// everything in it when the object goes.
class TemporaryFolder {
  public:
    TemporaryFolder(); // throws Error
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

} // namespace tessivo
