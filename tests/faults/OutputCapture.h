#pragma once

#include <mutex>
#include <string>
#include <thread>

namespace ostrel::testing {

/// Keeps what this process writes to its standard output and error while it lives, and passes it
/// on as it comes, so a test's own output and a crash's last words still show. Everything that
/// writes to the two descriptors is kept: the app's console log, Qt's and the media library's
/// messages, and the programs started meanwhile that inherit them.
class OutputCapture {
public:
    OutputCapture();
    ~OutputCapture();
    OutputCapture(const OutputCapture&) = delete;
    OutputCapture& operator=(const OutputCapture&) = delete;

    /// What reached each descriptor so far.
    std::string standardOutput();
    std::string standardError();

private:
    struct Stream {
        int target;     // 1 or 2
        int saved = -1; // where it went before, and where it is passed on
        int read = -1;  // our end of the pipe now behind the target
        std::string kept;
    };
    /// Keeps and passes on what the pipe holds now; called with the mutex held.
    void pass(Stream& stream);
    std::string drained(Stream& stream);
    void run();
    void flush() const;

    Stream m_streams[2] = {{1}, {2}};
    int m_wake[2] = {-1, -1};
    std::mutex m_mutex;
    std::thread m_reader;
};

} // namespace ostrel::testing
