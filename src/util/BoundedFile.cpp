/*
 * Reads a whole regular file into a string under a byte limit. The path is opened without
 * blocking, and fstat refuses anything that is not a regular file or is already over the limit.
 * The file is then read in 64 KiB pieces until end of file or until the text passes the limit.
 * FileDescriptor closes the descriptor on each return, and kindOf only words the refusal.
 */
#include "util/BoundedFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// Closes the descriptor on every way out.
class FileDescriptor {
  public:
    explicit FileDescriptor(int fd) : _fd(fd) {}
    ~FileDescriptor() {
        if (_fd >= 0) {
            ::close(_fd);
        }
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return _fd; }

  private:
    int _fd;
};

const char* kindOf(mode_t mode) {
    if (S_ISDIR(mode)) {
        return "a directory";
    }
    if (S_ISCHR(mode) || S_ISBLK(mode)) {
        return "a device";
    }
    if (S_ISFIFO(mode)) {
        return "a FIFO";
    }
    if (S_ISSOCK(mode)) {
        return "a socket";
    }
    return "not a regular file";
}

}  // namespace

// text is cleared only after the checks before reading pass. An earlier refusal leaves its old
// contents, and a read failure leaves what was read so far.
Outcome readBoundedFile(const std::string& path, std::size_t limit, std::string& text) {
    if (path.find('\0') != std::string::npos) {
        return Failure{"the path holds a NUL character"};
    }
    // Non-blocking, so that opening a FIFO with no writer returns at once.
    const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (file.get() < 0) {
        return Failure{std::strerror(errno)};
    }
    struct stat info {};
    if (::fstat(file.get(), &info) != 0) {
        return Failure{std::strerror(errno)};
    }
    if (!S_ISREG(info.st_mode)) {
        return Failure{std::string("it is ") + kindOf(info.st_mode) + ", not a regular file"};
    }
    const std::string tooLarge = "larger than the limit of " + std::to_string(limit) + " bytes";
    // Checking st_size first refuses an oversized file before any byte is read.
    if (static_cast<std::size_t>(info.st_size) > limit) {
        return Failure{"it is " + tooLarge};
    }
    // The file may still grow while it is read: one byte past the limit is
    // enough to tell.
    text.clear();
    char buffer[65536];
    // With a limit of 100, a file of exactly 100 bytes reaches end of file and succeeds. One grown
    // to 101 bytes ends the loop and fails.
    while (text.size() <= limit) {
        const ssize_t count = ::read(file.get(), buffer, sizeof buffer);
        // A read interrupted by a signal is retried rather than reported.
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0) {
            return Failure{std::strerror(errno)};
        }
        if (count == 0) {
            return {};
        }
        text.append(buffer, static_cast<std::size_t>(count));
    }
    return Failure{"it grew " + tooLarge};
}
