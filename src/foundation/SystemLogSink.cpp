// The system log's header defines LOG_INFO and friends, which clash with the log macros,
// so the sink is made here, apart from any code that logs.
#include <spdlog/sinks/syslog_sink.h>

#include <QFile>
#include <QString>

#include <cstring>
#include <paths.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace ostrel {

bool systemLogListensAt(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un address{};
    if (name.isEmpty() || static_cast<size_t>(name.size()) >= sizeof(address.sun_path))
        return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, name.constData(), static_cast<size_t>(name.size()));
    // As the C library connects: a datagram socket first, then a stream.
    for (int type : {SOCK_DGRAM, SOCK_STREAM}) {
        const int fd = ::socket(AF_UNIX, type | SOCK_CLOEXEC, 0);
        if (fd < 0)
            return false;
        const bool connected =
            ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
        ::close(fd);
        if (connected)
            return true;
    }
    return false;
}

namespace detail {

spdlog::sink_ptr makeSystemLogSink(const char* ident) {
    // Where nothing listens, the C library tries to connect again for every line, so a run that
    // starts without the system log writes none.
    if (!systemLogListensAt(QString::fromLatin1(_PATH_LOG)))
        return nullptr;
    return std::make_shared<spdlog::sinks::syslog_sink_mt>(ident, LOG_PID, LOG_USER, true);
}

} // namespace detail
} // namespace ostrel
