#include "faults/OutputCapture.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>

namespace ostrel::testing {

OutputCapture::OutputCapture() {
    flush();
    if (::pipe2(m_wake, O_CLOEXEC) != 0)
        return;
    for (Stream& stream : m_streams) {
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC) != 0)
            continue;
        stream.saved = ::fcntl(stream.target, F_DUPFD_CLOEXEC, 3);
        stream.read = ends[0];
        ::fcntl(stream.read, F_SETFL, O_NONBLOCK);
        // The target itself is inherited by the programs started from here on; the pipe's own
        // write end is not.
        ::dup2(ends[1], stream.target);
        ::close(ends[1]);
    }
    m_reader = std::thread([this] { run(); });
}

OutputCapture::~OutputCapture() {
    flush();
    for (Stream& stream : m_streams)
        if (stream.saved != -1)
            ::dup2(stream.saved, stream.target);
    // A program started meanwhile may still hold the pipes open: take what has been written and
    // stop, rather than wait for their end.
    if (m_reader.joinable()) {
        const char wake = 0;
        [[maybe_unused]] const auto written = ::write(m_wake[1], &wake, 1);
        m_reader.join();
    }
    for (Stream& stream : m_streams)
        for (int fd : {stream.saved, stream.read})
            if (fd != -1)
                ::close(fd);
    for (int fd : m_wake)
        if (fd != -1)
            ::close(fd);
}

std::string OutputCapture::standardOutput() {
    return drained(m_streams[0]);
}

std::string OutputCapture::standardError() {
    return drained(m_streams[1]);
}

std::string OutputCapture::drained(Stream& stream) {
    // What was written before this call is in the pipes now; take it without waiting for the reader.
    flush();
    std::lock_guard lock(m_mutex);
    for (Stream& each : m_streams)
        pass(each);
    return stream.kept;
}

void OutputCapture::flush() const {
    std::cout.flush();
    std::cerr.flush();
    std::fflush(stdout);
    std::fflush(stderr);
}

void OutputCapture::pass(Stream& stream) {
    char buffer[16384];
    for (;;) {
        const ssize_t n = ::read(stream.read, buffer, sizeof buffer);
        if (n <= 0)
            return;
        stream.kept.append(buffer, static_cast<size_t>(n));
        for (ssize_t done = 0; done < n;) {
            const ssize_t w = ::write(stream.saved, buffer + done, static_cast<size_t>(n - done));
            if (w <= 0)
                break;
            done += w;
        }
    }
}

void OutputCapture::run() {
    pollfd fds[3] = {{m_streams[0].read, POLLIN, 0}, {m_streams[1].read, POLLIN, 0}, {m_wake[0], POLLIN, 0}};
    for (;;) {
        if (::poll(fds, 3, -1) < 0)
            continue;
        {
            std::lock_guard lock(m_mutex);
            for (Stream& stream : m_streams)
                pass(stream);
        }
        if (fds[2].revents != 0)
            return;
    }
}

} // namespace ostrel::testing
