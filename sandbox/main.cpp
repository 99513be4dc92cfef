#include "core/Faults.h"
#include "core/Options.h"
#include "core/Refusal.h"
#include "core/Server.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>

#include <unistd.h>

#include <cstdio>
#include <string>

namespace {

int usage(const std::string& why) {
    std::fprintf(stderr, "ostrel-sandbox: %s\n%s\n", why.c_str(), sandbox::kUsage);
    return 2;
}

} // namespace

int main(int argc, char* argv[]) {
    // Artwork is painted with QPainter; fonts need a GUI application but no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        // Without one Qt warns on every start; a private folder of our own keeps stderr for real news.
        const QString runtime = QDir::tempPath() + "/ostrel-sandbox-runtime-" + QString::number(getuid());
        QDir().mkpath(runtime);
        QFile::setPermissions(runtime,
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit());
    }
    QGuiApplication gui(argc, argv);
    const sandbox::ParsedOptions parsed =
        sandbox::parseOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (parsed.help) {
        std::printf("%s\n", sandbox::kUsage);
        return 0;
    }
    if (!parsed.options)
        return usage(parsed.error);
    const sandbox::Options& options = *parsed.options;

    httplib::Server http;
    // An answer is written as its head and then its body; with Nagle's algorithm the body waited for
    // the client's delayed acknowledgement of the head, about 40 ms on most requests of a kept-alive
    // connection.
    http.set_tcp_nodelay(true);
    // A connection holds its thread while it is open, and a delayed answer holds it for the delay:
    // enough threads that requests held by a fault (a service that hangs) starve no one else.
    http.new_task_queue = [] { return new httplib::ThreadPool(64); };
    sandbox::Journal journal(options.journal);
    if (!journal.usable())
        return usage("cannot write the journal " + options.journal);
    int port = options.port == 0 ? http.bind_to_any_port("127.0.0.1") : options.port;
    if (options.port != 0 && !http.bind_to_port("127.0.0.1", options.port))
        return usage("cannot bind the port");
    if (port <= 0)
        return usage("cannot bind a port");
    sandbox::Faults faults;
    faults.install(http, journal);
    sandbox::Refusal refusal;
    refusal.install(http, journal);
    sandbox::Context context{http, journal, options, "http://127.0.0.1:" + std::to_string(port)};
    // The services own the state their routes use, so they live as long as the server.
    std::vector<std::unique_ptr<sandbox::Service>> services;
    for (const auto& make : sandbox::serviceRegistry()) {
        services.push_back(make());
        services.back()->install(context);
    }
    http.Get("/health",
             [](const httplib::Request&, httplib::Response& res) { res.set_content("ok", "text/plain"); });

    std::printf("%s\n", context.origin.c_str());
    std::fflush(stdout);
    return refusal.serve(http, "127.0.0.1", port) ? 0 : usage("cannot bind the port again after a refusal");
}
