#pragma once

#include <source_location>
#include <string>
#include <string_view>

namespace ostrel {

class AppError;
struct PlatformError;

/// Levels as flags; a message passes when its flag is in the current mask.
enum class LogLevel : int { error = 1, warning = 2, info = 4, debug = 8, verbose = 16 };

/// The thresholds configuration can choose.
enum class LogLevelFilter { verbose, debug, info, warning, error, off };
int logMask(LogLevelFilter filter);

/// A place a formatted line can go (console, system log, rolling file, crash log).
class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void write(LogLevel level, const std::string& line) = 0;
    virtual void flush() {}
};

/// The log facade. Use the OSTREL_LOG_* macros so that messages are built only when they pass.
class Log {
public:
    static bool passes(LogLevel level);
    static void setFilter(LogLevelFilter filter);
    static LogLevelFilter filter();

    /// Formats one line ("2017-06-01 14:03:59.123 [I:LogService:init:62] text") and hands it to every sink.
    static void write(LogLevel level, std::string_view message, std::source_location where);
    static void write(LogLevel level, std::string_view message, std::string_view file,
                      std::string_view function, unsigned line);

    /// An error at error level, with the position where it was made, so the line points at
    /// the failing code rather than at the caller that logs it.
    static void error(const AppError& error);
    /// An error that is not ours: its localized description, with this facade's position.
    static void error(const PlatformError& error);

    /// Sinks are owned by the caller and must be removed before they die.
    static void addSink(LogSink* sink);
    static void removeSink(LogSink* sink);
    static void removeAllSinks();
    static void flush();

    /// A compiler's function signature as logs show it: "void ostrel::Foo::bar(int) const"
    /// becomes "Foo::bar" (no return type, parameters or the app's namespace).
    static std::string functionName(std::string_view signature);

    /// The text with every control character written as an escape ("\\n", "\\r", "\\t", "\\x1b",
    /// "\\u0085", "\\u2028"), so that a value from outside (a title, an address, a header) can
    /// never start a line of its own in a log file, the system log or a crash report. Every line
    /// passes through it; a message that needs several lines is written as several messages.
    static std::string escapedControlCharacters(std::string_view text);

    /// The bracketed line format, exposed for formatter tests.
    static std::string formatLine(long long msecsSinceEpochUtc, LogLevel level, std::string_view fileName,
                                  std::string_view function, unsigned line, std::string_view message);
};

} // namespace ostrel

#define OSTREL_LOG_AT(level, ...)                                                                            \
    do {                                                                                                     \
        if (::ostrel::Log::passes(level))                                                                    \
            ::ostrel::Log::write(level, (__VA_ARGS__), std::source_location::current());                     \
    } while (0)
#define LOG_ERROR(...) OSTREL_LOG_AT(::ostrel::LogLevel::error, __VA_ARGS__)
#define LOG_WARNING(...) OSTREL_LOG_AT(::ostrel::LogLevel::warning, __VA_ARGS__)
#define LOG_INFO(...) OSTREL_LOG_AT(::ostrel::LogLevel::info, __VA_ARGS__)
#define LOG_DEBUG(...) OSTREL_LOG_AT(::ostrel::LogLevel::debug, __VA_ARGS__)
#define LOG_VERBOSE(...) OSTREL_LOG_AT(::ostrel::LogLevel::verbose, __VA_ARGS__)
