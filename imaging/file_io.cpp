/*
 * Wraps POSIX file calls. It reads whole files, writes them either atomically (through a temporary
 * sibling renamed over the target) or directly as scratch files, and splits paths into folder,
 * name and lower-case extension. Failures throw an Error naming the path and the strerror reason.
 * TemporaryFolder makes a folder under TMPDIR or /tmp and deletes it with its contents on
 * destruction.
 */
#include "imaging/file_io.h"

#include "imaging/error.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tessivo {

namespace {

// Must run before any other call that may change errno.
std::string reason() {
    return std::strerror(errno);
}

// write may store fewer bytes than asked, so this loops until all are written and retries after
// EINTR.
bool writeAll(int fd, const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

bool fileExists(const std::string& path) {
    struct stat st {};
    // Only regular files count; a folder or a missing path gives false, and an empty path is
    // refused before stat.
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::int64_t fileSizeOf(const std::string& path) {
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return -1;
    return static_cast<std::int64_t>(st.st_size);
}

Bytes readFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw Error("Datei \"" + path + "\" kann nicht geöffnet werden: " + reason());
    Bytes data;
    std::uint8_t buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            const std::string why = reason();
            ::close(fd);
            throw Error("Datei \"" + path + "\" kann nicht gelesen werden: " + why);
        }
        if (n == 0)
            break;
        data.insert(data.end(), buffer, buffer + n);
    }
    ::close(fd);
    return data;
}

void writeFileAtomic(const std::string& path, const Bytes& data, unsigned permissions) {
    // The temporary file sits beside the target, so rename replaces the target within the same
    // file system.
    std::string tmp = path + ".XXXXXX";
    const int fd = ::mkostemp(tmp.data(), O_CLOEXEC);
    if (fd < 0)
        throw Error("In \"" + path + "\" kann nicht geschrieben werden: " + reason());
    ::fchmod(
        fd, permissions & ~[] {
            // umask can only be read by setting it, so it is set to 0 and restored at once; the
            // requested permissions are then reduced by it.
            const mode_t mask = ::umask(0);
            ::umask(mask);
            return mask;
        }());
    // fsync before rename gets the data to disk before the new name points at it.
    const bool ok = writeAll(fd, data.data(), data.size()) && ::fsync(fd) == 0;
    const std::string why = ok ? std::string() : reason();
    // The target is replaced only if writing, syncing and closing all succeed; otherwise the
    // temporary file is deleted and the old target stays as it was.
    if (::close(fd) != 0 || !ok || ::rename(tmp.c_str(), path.c_str()) != 0) {
        const std::string text = why.empty() ? reason() : why;
        ::unlink(tmp.c_str());
        throw Error("In \"" + path + "\" kann nicht geschrieben werden: " + text);
    }
}

void writeFileAtomic(const std::string& path, const std::string& data, unsigned permissions) {
    writeFileAtomic(path, Bytes(data.begin(), data.end()), permissions);
}

void writeScratchFile(const std::string& path, const Bytes& data) {
    // Unlike writeFileAtomic, this truncates the target in place with owner-only permissions and
    // no fsync, and it deletes the target on failure.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        throw Error("In \"" + path + "\" kann nicht geschrieben werden: " + reason());
    const bool ok = writeAll(fd, data.data(), data.size());
    const std::string why = ok ? std::string() : reason();
    if (::close(fd) != 0 || !ok) {
        const std::string text = why.empty() ? reason() : why;
        ::unlink(path.c_str());
        throw Error("In \"" + path + "\" kann nicht geschrieben werden: " + text);
    }
}

bool removeFile(const std::string& path) {
    return ::unlink(path.c_str()) == 0 || errno == ENOENT;
}

std::string fileNameOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string folderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return std::string();
    // A path like "/a.bmp" gives "/" rather than the empty string, which means no folder part.
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string fileKindOf(const std::string& path) {
    const std::string name = fileNameOf(path);
    const auto dot = name.find_last_of('.');
    if (dot == std::string::npos)
        return std::string();
    // The kind keeps its dot: "Pic.BMP" gives ".bmp", and a name without a dot gives an empty
    // string.
    std::string kind = name.substr(dot);
    for (char& c : kind)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return kind;
}

std::string replaceExtension(const std::string& path, const std::string& extension) {
    const std::string name = fileNameOf(path);
    const auto dot = name.find_last_of('.');
    if (dot == std::string::npos)
        return path + extension;
    // Only the last extension of the file name is cut: "dir.v2/pic.tar.gz" with ".bmp" gives
    // "dir.v2/pic.tar.bmp".
    return path.substr(0, path.size() - name.size() + dot) + extension;
}

std::string siblingPath(const std::string& path, const std::string& extension) {
    const std::string lower = replaceExtension(path, extension);
    std::string upperExtension = extension;
    for (char& c : upperExtension)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    const std::string upper = replaceExtension(path, upperExtension);
    // The upper-case variant is chosen only when it exists and the lower-case one does not, so
    // "x.jpg" with ".bmp" gives "x.BMP" only then.
    return !fileExists(lower) && fileExists(upper) ? upper : lower;
}

} // namespace tessivo

#include <cstdlib>
#include <filesystem>

namespace tessivo {

TemporaryFolder::TemporaryFolder() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/tessivo-XXXXXX";
    if (!::mkdtemp(pattern.data()))
        throw Error("Temporärer Ordner kann nicht angelegt werden: " + reason());
    path_ = pattern;
}

TemporaryFolder::~TemporaryFolder() {
    std::error_code ignored;
    // Errors are ignored, so the destructor never throws.
    std::filesystem::remove_all(path_, ignored);
}

} // namespace tessivo
