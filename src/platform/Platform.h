#pragma once

#include "foundation/Bundle.h"
#include "foundation/ErrorReporter.h"
#include "foundation/LogService.h"
#include "platform/Clock.h"
#include "platform/ConnectionMonitor.h"
#include "platform/CrashReports.h"
#include "platform/DataFolder.h"
#include "platform/Device.h"
#include "platform/Keychain.h"
#include "platform/UrlOpener.h"
#include "platform/UserDefaults.h"

#include <memory>

namespace ostrel {

/// How the app starts its platform layer.
struct PlatformOptions {
    QString dataDirectory;     // empty: the XDG folders
    QString resourceDirectory; // the packaged resources
    DeviceIdiom device = DeviceIdiom::phone;
    LogServiceConfig log = LogServiceConfig::development();
    /// Ask the system for reachability; without it, or where the system has no backend,
    /// the simulated device's connection is reported.
    bool useSystemNetworkInformation = true;
    /// Hand web addresses to the desktop; otherwise they are only recorded (headless runs).
    bool openUrlsInBrowser = true;
    /// Keep secrets only in the encrypted file, never in the desktop's secret service.
    bool keychainFileOnly = false;
};

/// The platform layer of one running app, made in launch order: the data folder, crash
/// reporting, the log, the bundle (installed as Bundle::main()), user defaults, the
/// keychain, the device, opening URLs and the clock; reachability once it is first asked for.
class Platform {
public:
    explicit Platform(const PlatformOptions& options);
    ~Platform();
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

    const DataFolder& folder() const { return m_folder; }
    CrashReports& crashReports() { return *m_crashReports; }
    LogService& logService() { return *m_logService; }
    /// Records reported errors as crash reports and logs them.
    ErrorReporter& errorReporter() { return m_errorReporter; }
    const Bundle& bundle() const { return m_bundle; }
    UserDefaults& userDefaults() { return *m_userDefaults; }
    Keychain& keychain() { return *m_keychain; }
    Device& device() { return *m_device; }
    /// Made when first asked for, not with the platform.
    ConnectionMonitor& connectionMonitor();
    /// Whether reachability comes from the system (else from the simulated device).
    bool usesSystemNetworkInformation();
    UrlOpener& urlOpener() { return *m_urlOpener; }
    Clock& clock() { return m_clock; }

private:
    DataFolder m_folder;
    std::shared_ptr<CrashReports> m_crashReports;
    std::unique_ptr<LogService> m_logService;
    ErrorReporter m_errorReporter;
    Bundle m_bundle;
    std::unique_ptr<FileUserDefaults> m_userDefaults;
    std::unique_ptr<SystemKeychain> m_keychain;
    std::unique_ptr<Device> m_device;
    std::unique_ptr<ConnectionMonitor> m_connectionMonitor;
    bool m_askSystemNetwork = false;
    bool m_systemNetwork = false;
    std::unique_ptr<UrlOpener> m_urlOpener;
    SystemClock m_clock;
};

} // namespace ostrel
