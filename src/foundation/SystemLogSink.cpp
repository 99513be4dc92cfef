// The system log's header defines LOG_INFO and friends, which clash with the log macros,
// so the sink is made here, apart from any code that logs.
#include <spdlog/sinks/syslog_sink.h>

namespace ostrel::detail {

spdlog::sink_ptr makeSystemLogSink(const char* ident) {
    return std::make_shared<spdlog::sinks::syslog_sink_mt>(ident, LOG_PID, LOG_USER, true);
}

} // namespace ostrel::detail
