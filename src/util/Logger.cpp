#include "util/Logger.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <ctime>

#include "util/AsciiLower.h"

namespace {

const char* tagOf(LogLevel level) {
    switch (level) {
        case LogLevel::Error:
            return "[ERROR] ";
        case LogLevel::Info:
            return "[INFO] ";
        case LogLevel::Debug:
            return "[DEBUG] ";
    }
    return "[ERROR] ";
}

const char* headerLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "DEBUG";
        case LogLevel::Info:
            return "INFO";
        case LogLevel::Error:
            break;
    }
    return "ERROR";
}

// The log lives at a name anyone can predict in a world-writable directory,
// and the host may run as root. So only the running user's own regular file
// is moved aside, and only over nothing or over that user's own old log (a
// file or a link, which the rename replaces rather than follows); a
// directory, a FIFO, a link or another user's file at either name stays where
// it is. False when something is in the way.
bool moveOwnLogAside(const std::string& path, const std::string& oldPath) {
    struct stat current {};
    if (::lstat(path.c_str(), &current) != 0) {
        return errno == ENOENT;
    }
    if (!S_ISREG(current.st_mode) || current.st_uid != ::geteuid()) {
        return false;
    }
    struct stat old {};
    if (::lstat(oldPath.c_str(), &old) == 0 &&
        (old.st_uid != ::geteuid() || !(S_ISREG(old.st_mode) || S_ISLNK(old.st_mode)))) {
        return false;
    }
    return std::rename(path.c_str(), oldPath.c_str()) == 0;
}

// A new file of our own: whatever appeared at the name since (a planted link
// included) makes the creation fail rather than be opened.
std::FILE* createLogFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        return nullptr;
    }
    std::FILE* file = ::fdopen(fd, "w");
    if (file == nullptr) {
        ::close(fd);
    }
    return file;
}

std::string localTimeText() {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    char text[32] = "";
    if (::localtime_r(&now, &parts) != nullptr) {
        std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &parts);
    }
    return text;
}

void writeLine(std::FILE* file, const char* tag, const char* format, std::va_list args) {
    std::fputs(tag, file);
    std::vfprintf(file, format, args);
    std::fputc('\n', file);
}

}  // namespace

Logger* Logger::getInstance() {
    static Logger instance;
    return &instance;
}

Logger::Logger() = default;

Logger::~Logger() {
    std::lock_guard<std::mutex> guard(_lock);
    if (_file && _level.load() >= LogLevel::Info) {
        std::fputs("[INFO] === Logger Destroyed ===\n", _file.get());
    }
    _file.reset();
}

std::string Logger::logPath(const std::string& effectName) {
    return "/tmp/" + effectName + "_plugin_log.txt";
}

std::string Logger::oldLogPath(const std::string& effectName) {
    return "/tmp/" + effectName + "_plugin_log.old";
}

void Logger::setEffectName(const std::string& name) {
    std::lock_guard<std::mutex> guard(_lock);
    _effectName = name;
    if (_file) {
        std::fprintf(_file.get(), "[INFO] === Switching to new effect: %s ===\n", name.c_str());
        _file.reset();
    }

    const std::string path = logPath(name);
    if (!moveOwnLogAside(path, oldLogPath(name))) {
        return;
    }
    _file.reset(createLogFile(path));
    if (!_file) {
        return;
    }
    std::FILE* file = _file.get();
    std::fprintf(file, "=== %s Plugin Session Started ===\n", name.c_str());
    std::fflush(file);
    std::fprintf(file, "Session time: %s\n", localTimeText().c_str());
    std::fprintf(file, "Log file: %s\n", path.c_str());
    std::fprintf(file, "Debug level: %s\n", headerLevelName(_level.load()));
    std::fflush(file);
}

void Logger::setDebugLevel(LogLevel level) {
    _level.store(level);
}

void Logger::setDebugLevel(const std::string& text) {
    const std::string lower = asciiLower(text);
    if (lower == "debug") {
        setDebugLevel(LogLevel::Debug);
    } else if (lower == "info") {
        setDebugLevel(LogLevel::Info);
    } else {
        setDebugLevel(LogLevel::Error);
    }
}

LogLevel Logger::debugLevel() const {
    return _level.load();
}

std::string Logger::effectName() const {
    std::lock_guard<std::mutex> guard(_lock);
    return _effectName;
}

void Logger::logMessage(LogLevel level, const char* format, ...) {
    // Filtered lines return before the lock, so they never hold up other threads.
    if (level > _level.load()) {
        return;
    }
    std::lock_guard<std::mutex> guard(_lock);
    if (!_file) {
        return;
    }
    const auto start = std::chrono::steady_clock::now();
    std::va_list args;
    va_start(args, format);
    writeLine(_file.get(), tagOf(level), format, args);
    va_end(args);
    // Errors must survive a crash of the host; the rest may wait in the buffer.
    if (level == LogLevel::Error) {
        std::fflush(_file.get());
    }
    countWrite(start);
}

void Logger::logMessage(const char* format, ...) {
    if (_level.load() != LogLevel::Debug) {
        return;
    }
    std::lock_guard<std::mutex> guard(_lock);
    if (!_file) {
        return;
    }
    const auto start = std::chrono::steady_clock::now();
    std::va_list args;
    va_start(args, format);
    writeLine(_file.get(), tagOf(LogLevel::Debug), format, args);
    va_end(args);
    countWrite(start);
}

void Logger::countWrite(std::chrono::steady_clock::time_point start) {
    ++_statistics.lines;
    _statistics.nanoseconds +=
        static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                       std::chrono::steady_clock::now() - start)
                                       .count());
}

Logger::WriteStatistics Logger::writeStatistics() const {
    std::lock_guard<std::mutex> guard(_lock);
    return _statistics;
}

void Logger::flush() {
    std::lock_guard<std::mutex> guard(_lock);
    if (_file) {
        std::fflush(_file.get());
    }
}
