#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>

// Severity of a log line. A line is written when its level is not greater than
// the logger's current level.
enum class LogLevel : int { Error = 0, Info = 1, Debug = 2 };

// The plug-in's process-wide diagnostic log: one text file under /tmp named
// after the effect ("/tmp/<name>_plugin_log.txt"), rotated to ".old" each time
// the effect name is set. Every member is safe to call from any thread; the
// lock keeps lines whole.
class Logger {
  public:
    static Logger* getInstance();

    Logger(const Logger&) = delete;
    Logger& operator=(const Logger&) = delete;

    // Closes the current log (with a switching line), rotates and opens the
    // log of `name`. On failure to open, every later message is dropped until
    // the next successful call. The path is predictable, so only a regular
    // file of the running user is rotated (over nothing, or over that user's
    // own old log) and the new log is created afresh, never opened: anything
    // else at either name counts as a failure and is left untouched.
    void setEffectName(const std::string& name);
    void setDebugLevel(LogLevel level);
    // "debug", "info" or "error" in any case; any other text selects Error.
    void setDebugLevel(const std::string& text);

    LogLevel debugLevel() const;
    std::string effectName() const;

    // One line per call; the logger adds the tag and the newline.
    void logMessage(LogLevel level, const char* format, ...) __attribute__((format(printf, 3, 4)));
    // Written only at the Debug level, tagged "[DEBUG] ".
    void logMessage(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void flush();

    // Lines written since the process started and the time spent formatting
    // and writing them (flushes included), for measuring what the log costs.
    struct WriteStatistics {
        std::uint64_t lines = 0;
        std::uint64_t nanoseconds = 0;
    };
    WriteStatistics writeStatistics() const;

    static std::string logPath(const std::string& effectName);
    static std::string oldLogPath(const std::string& effectName);

  private:
    Logger();
    ~Logger();

    // Adds one line written since `start`; the caller holds the lock.
    void countWrite(std::chrono::steady_clock::time_point start);

    struct FileCloser {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };

    std::unique_ptr<std::FILE, FileCloser> _file;
    std::string _effectName = "UnknownEffect";
    // Changed without the lock: a racing message sees the old or the new level.
    std::atomic<LogLevel> _level{LogLevel::Error};
    mutable std::mutex _lock;
    WriteStatistics _statistics;
};
