#pragma once

#include "config/Brand.h"
#include "config/Environment.h"
#include "config/RequestLimits.h"
#include "platform/Device.h"

#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

namespace ostrel {

class Bundle;

/// What the command line chose, with the packaged brand and environment where it chose nothing.
struct LaunchOptions {
    Brand brand = Brand::Ostrel;
    Environment environment = Environment::Development;
    DeviceIdiom device = DeviceIdiom::phone;
    /// Empty: the XDG folders.
    QString dataDir;
    /// The origin under which the packaged configuration finds the app's services.
    QUrl services;
    /// A link to open once the app is up.
    QString link;
    /// The packaged waits on the services, unless --request-time-out caps them.
    RequestLimits requests;
};

/// The outcome of reading the command line: options, the help text, or one line that says
/// what is wrong.
struct LaunchParse {
    std::optional<LaunchOptions> options;
    std::optional<QString> help;
    QString error;
};

/// The origin used when --services is not given.
constexpr const char* kDefaultServicesOrigin = "http://127.0.0.1:8480";

/// `arguments` includes the program name. The packaged brand comes from the bundle.
LaunchParse parseLaunchOptions(const QStringList& arguments, const Bundle& bundle);

/// The environment this build is packaged as.
Environment packagedEnvironment();

} // namespace ostrel
