/*
 * Turns a message into one line and hands it to the registered sinks. A write checks the level
 * against the mask, masks and escapes the message, adds the UTC time and the source position, then
 * calls the sinks under the mutex that also guards the list. Because that mutex is held during the
 * calls, no sink is called once removeSink() has returned for it. It is not recursive, so a sink
 * must not log or change the list from its own write() or flush().
 */
#include "foundation/Log.h"

#include "foundation/AppError.h"
#include "foundation/Mask.h"

#include <QDateTime>
#include <QLocale>
#include <QTimeZone>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

namespace ostrel {
namespace {

// passes() reads the mask; the filter is kept for filter() to return. Both start at verbose, so
// every level passes until setFilter() is called.
std::atomic<int> g_mask{logMask(LogLevelFilter::verbose)};
std::atomic<LogLevelFilter> g_filter{LogLevelFilter::verbose};
std::mutex g_sinksMutex;
// Built on first use, so a sink added during static initialisation finds a constructed list.
// Callers hold g_sinksMutex.
std::vector<LogSink*>& sinks() {
    static std::vector<LogSink*> all;
    return all;
}

char levelLetter(LogLevel level) {
    switch (static_cast<int>(level)) {
    case 1:
        return 'E';
    case 2:
        return 'W';
    case 4:
        return 'I';
    case 8:
        return 'D';
    case 16:
        return 'V';
    default:
        return '?';
    }
}

std::string_view fileStem(std::string_view path) {
    if (auto slash = path.find_last_of('/'); slash != std::string_view::npos)
        path.remove_prefix(slash + 1);
    // The directories are already gone, so a dot in one of them cannot cut the name:
    // "src/foundation/Log.cpp" gives "Log". A name whose only dot comes first gives an empty stem,
    // which formatLine() shows as "?".
    if (auto dot = path.find_last_of('.'); dot != std::string_view::npos)
        path = path.substr(0, dot);
    return path;
}

void appendEscape(std::string& out, std::string_view prefix, unsigned value, int digits) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += prefix;
    // Highest digit first: 0x1b with two digits takes shifts 4 and 0 and gives "1b".
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4)
        out += kHex[(value >> shift) & 0xF];
}

} // namespace

// Each threshold adds up its own flag and those of the more severe levels: info is 4 + 2 + 1 = 7.
int logMask(LogLevelFilter filter) {
    switch (filter) {
    case LogLevelFilter::verbose:
        return 31;
    case LogLevelFilter::debug:
        return 15;
    case LogLevelFilter::info:
        return 7;
    case LogLevelFilter::warning:
        return 3;
    case LogLevelFilter::error:
        return 1;
    case LogLevelFilter::off:
        return 0;
    }
    return 0;
}

bool Log::passes(LogLevel level) {
    // Relaxed order is enough, as no other data depends on the mask; a message racing with
    // setFilter() may go either way.
    return (g_mask.load(std::memory_order_relaxed) & static_cast<int>(level)) != 0;
}

void Log::setFilter(LogLevelFilter filter) {
    g_filter = filter;
    g_mask = logMask(filter);
}

LogLevelFilter Log::filter() {
    return g_filter;
}

std::string Log::formatLine(long long msecs, LogLevel level, std::string_view fileName,
                            std::string_view function, unsigned line, std::string_view message) {
    // Fixed C-locale digits and the Gregorian calendar, whatever the device uses.
    const QDateTime t = QDateTime::fromMSecsSinceEpoch(msecs, QTimeZone::utc());
    std::string out = QLocale::c().toString(t, QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")).toStdString();
    out += " [";
    out += levelLetter(level);
    out += ':';
    out += fileName.empty() ? std::string_view("?") : fileName;
    out += ':';
    out += function;
    out += ':';
    out += std::to_string(line);
    out += "] ";
    out += message;
    return out;
}

std::string Log::escapedControlCharacters(std::string_view text) {
    // C2 and E2 can begin a C1 control or a line separator, so text holding either takes the loop
    // below, even if it comes out unchanged, as "©" (C2 A9) does.
    const auto isPlain = [](unsigned char c) { return c >= 0x20 && c != 0x7F && c != 0xC2 && c != 0xE2; };
    if (std::all_of(text.begin(), text.end(), isPlain))
        return std::string(text);
    std::string out;
    out.reserve(text.size() + 16);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        // Past the end this gives 0, which matches none of the ranges, so a cut-off sequence is
        // copied as it is.
        const auto next = [&](std::size_t k) {
            return i + k < text.size() ? static_cast<unsigned char>(text[i + k]) : 0;
        };
        if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else if (c == '\t')
            out += "\\t";
        else if (c < 0x20 || c == 0x7F)
            appendEscape(out, "\\x", c, 2);
        else if (c == 0xC2 && next(1) >= 0x80 && next(1) <= 0x9F) { // C1 controls, NEL among them
            appendEscape(out, "\\u", next(1), 4);
            ++i;
        } else if (c == 0xE2 && next(1) == 0x80 &&
                   (next(2) == 0xA8 || next(2) == 0xA9)) { // line, paragraph separators
            // For E2 80 A8 this is 0x2000 + 0xA8 - 0x80 = 0x2028. The loop's own step skips the
            // third byte.
            appendEscape(out, "\\u", 0x2000u + next(2) - 0x80u, 4);
            i += 2;
        } else
            out += static_cast<char>(c);
    }
    return out;
}

std::string Log::functionName(std::string_view signature) {
    // Cut at the parameter list: the first "(" outside template arguments.
    int depth = 0;
    size_t end = signature.size();
    for (size_t i = 0; i < signature.size(); ++i) {
        const char c = signature[i];
        // Depth never drops below zero, so the ">" of "operator->" does not upset the count.
        if (c == '<')
            ++depth;
        else if (c == '>' && depth > 0)
            --depth;
        else if (c == '(' && depth == 0 && i > 0) {
            end = i;
            break;
        }
    }
    std::string_view name = signature.substr(0, end);
    // Drop the return type: the last space outside template arguments.
    depth = 0;
    // Read backwards, ">" opens and "<" closes. In "void ostrel::Foo<int, long>::bar" the space
    // after the comma is passed over and the one after "void" is the cut.
    for (size_t i = name.size(); i-- > 0;) {
        const char c = name[i];
        if (c == '>')
            ++depth;
        else if (c == '<' && depth > 0)
            --depth;
        else if (c == ' ' && depth == 0) {
            name.remove_prefix(i + 1);
            break;
        }
    }
    // In "char *ostrel::f" the star sticks to the name and would hide the namespace prefix from
    // the next test.
    while (!name.empty() && (name.front() == '*' || name.front() == '&'))
        name.remove_prefix(1);
    constexpr std::string_view kNamespace = "ostrel::";
    if (name.substr(0, kNamespace.size()) == kNamespace)
        name.remove_prefix(kNamespace.size());
    return name.empty() ? std::string(signature) : std::string(name);
}

void Log::write(LogLevel level, std::string_view message, std::source_location where) {
    write(level, message, where.file_name(), functionName(where.function_name()), where.line());
}

void Log::write(LogLevel level, std::string_view message, std::string_view file, std::string_view function,
                unsigned line) {
    if (!passes(level))
        return;
    // Masking comes first, so it works on the caller's text rather than on escapes, and its result
    // is escaped in turn. The line is built before the lock is taken, which keeps other threads'
    // wait short.
    const std::string text = formatLine(QDateTime::currentMSecsSinceEpoch(), level, fileStem(file), function,
                                        line, escapedControlCharacters(mask::text(message)));
    std::lock_guard lock(g_sinksMutex);
    for (LogSink* sink : sinks())
        sink->write(level, text);
}

void Log::error(const AppError& error) {
    // write() tests the level again; testing here spares building the description of an error that
    // will not be logged.
    if (passes(LogLevel::error))
        write(LogLevel::error, error.description(), error.file(), error.function(), error.line());
}

void Log::error(const PlatformError& error) {
    if (passes(LogLevel::error))
        write(LogLevel::error, error.localizedDescription, std::source_location::current());
}

void Log::addSink(LogSink* sink) {
    std::lock_guard lock(g_sinksMutex);
    sinks().push_back(sink);
}

void Log::removeSink(LogSink* sink) {
    std::lock_guard lock(g_sinksMutex);
    auto& all = sinks();
    // addSink() does not look for duplicates, so a sink added twice gets each line twice; this
    // removes all its entries at once.
    all.erase(std::remove(all.begin(), all.end(), sink), all.end());
}

void Log::removeAllSinks() {
    std::lock_guard lock(g_sinksMutex);
    sinks().clear();
}

void Log::flush() {
    std::lock_guard lock(g_sinksMutex);
    for (LogSink* sink : sinks())
        sink->flush();
}

} // namespace ostrel
