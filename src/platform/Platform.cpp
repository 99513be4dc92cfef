/*
 * Builds the platform services in a fixed order and chooses the source of reachability on first
 * request. The data folder comes first because crash reports, log, settings and keychain take
 * their paths from it. The crash reports are also a sink of the log service, which is why they
 * exist before it.
 */
#include "platform/Platform.h"

#include "platform/AppBundle.h"

namespace ostrel {

Platform::Platform(const PlatformOptions& options)
    : m_folder(options.dataDirectory)
    , m_crashReports(std::make_shared<CrashReports>(m_folder.crashReports()))
    , m_errorReporter(m_crashReports)
    , m_bundle(makeAppBundle(options.resourceDirectory)) {
    DataFolder::ensure(m_folder.root());
    m_crashReports->installCrashHandler();
    Bundle::setMain(m_bundle);
    m_logService =
        std::make_unique<LogService>(options.log, LogService::Folders{m_folder.logs(), m_folder.temporary()},
                                     std::vector<std::shared_ptr<LogSink>>{m_crashReports}, m_bundle);
    m_userDefaults = std::make_unique<FileUserDefaults>(m_folder.settingsFile());
    // The service name is the bundle's identifier, or "ostrel" where it has none.
    m_keychain = std::make_unique<SystemKeychain>(
        QString::fromStdString(m_bundle.identifier().value_or("ostrel")), m_folder.keychain());
    if (options.keychainFileOnly)
        m_keychain->useFileOnly();
    m_device = std::make_unique<Device>(options.device);
    // Copied because the options are not kept and the choice is made only in connectionMonitor().
    m_askSystemNetwork = options.useSystemNetworkInformation;
    if (options.openUrlsInBrowser)
        m_urlOpener = std::make_unique<SystemUrlOpener>();
    else
        m_urlOpener = std::make_unique<RecordingUrlOpener>();
    LOG_INFO("Platform ready: " + std::string(deviceIdiomName(options.device)) + " " +
             m_device->model().toStdString() + ", data in " + m_folder.root().toStdString());
}

ConnectionMonitor& Platform::connectionMonitor() {
    // The system's network information loads plugins of its own (GLib's, the network manager's
    // over D-Bus) that the first frame does not need: it is asked for once reachability is.
    if (!m_connectionMonitor) {
        if (m_askSystemNetwork)
            m_connectionMonitor = makeSystemConnectionMonitor();
        // Must be noted before the fallback below fills the pointer, or the simulated monitor
        // would count as the system's.
        m_systemNetwork = m_connectionMonitor != nullptr;
        if (!m_connectionMonitor)
            m_connectionMonitor = m_device->makeConnectionMonitor();
        LOG_INFO(std::string("Reachability from ") +
                 (m_systemNetwork ? "the system" : "the simulated device"));
    }
    return *m_connectionMonitor;
}

bool Platform::usesSystemNetworkInformation() {
    // Makes the monitor if need be: until then m_systemNetwork is false whatever the source will
    // be.
    connectionMonitor();
    return m_systemNetwork;
}

Platform::~Platform() {
    m_logService->flushLogs();
}

} // namespace ostrel
