/*
 * Turns SIGTERM and SIGINT into an ordinary quit: the handler writes the signal number into one
 * end of a socket pair, and a notifier on the other end reads it in the event loop and calls quit.
 * The descriptors are global because a signal handler takes no context.
 */
#include "app/TerminationSignals.h"

#include "foundation/Log.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace ostrel {
namespace {

int g_pipe[2] = {-1, -1};

void onSignal(int number) {
    const char byte = static_cast<char>(number);
    // Nothing else is safe in a signal handler.
    [[maybe_unused]] const auto written = ::write(g_pipe[1], &byte, 1);
}

} // namespace

TerminationSignals::TerminationSignals(QObject* parent)
    : QObject(parent) {
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_pipe) != 0) {
        LOG_WARNING("Termination signals will end the app without its quit duties");
        return;
    }
    m_notifier = std::make_unique<QSocketNotifier>(g_pipe[0], QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, [] {
        char byte = 0;
        if (::read(g_pipe[0], &byte, 1) != 1)
            return;
        LOG_INFO(std::string("Quitting on ") + (byte == SIGINT ? "SIGINT" : "SIGTERM"));
        QCoreApplication::quit();
    });
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
}

TerminationSignals::~TerminationSignals() {
    // Still -1 when no socket pair was made, and then no handler was installed either.
    if (g_pipe[0] < 0)
        return;
    ::signal(SIGTERM, SIG_DFL);
    ::signal(SIGINT, SIG_DFL);
    // The notifier goes before its descriptor is closed, so that it does not watch a closed or
    // reused number.
    m_notifier.reset();
    ::close(g_pipe[0]);
    ::close(g_pipe[1]);
    g_pipe[0] = g_pipe[1] = -1;
}

} // namespace ostrel
