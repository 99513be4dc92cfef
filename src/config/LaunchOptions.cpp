#include "config/LaunchOptions.h"

#include "config/PackagedEnvironment.h"
#include "foundation/Bundle.h"

#include <QCommandLineParser>
#include <QFileInfo>

namespace ostrel {

namespace {

QString brandList() {
    QStringList keys;
    for (int i = 0; i < kBrandCount; ++i)
        keys << QString::fromLatin1(brandRawKey(static_cast<Brand>(i)).data());
    return keys.join(QStringLiteral(", "));
}

QString environmentList() {
    QStringList names;
    for (auto environment : kAllEnvironments)
        names << QString::fromLatin1(environmentName(environment).data());
    return names.join(QStringLiteral(", "));
}

/// A folder the app can keep its data in: a writable folder, or one it can create under its
/// nearest existing parent. Looks only; creating it is the platform's job.
bool isUsableDataFolder(const QString& path) {
    QFileInfo info(path);
    if (info.exists())
        return info.isDir() && info.isWritable();
    QFileInfo parent(info.absolutePath());
    while (!parent.exists())
        parent = QFileInfo(parent.absolutePath());
    return parent.isDir() && parent.isWritable();
}

/// The command line's options.
struct Flags {
    QCommandLineOption help{QStringList{QStringLiteral("h"), QStringLiteral("help")},
                            QStringLiteral("Show this help.")};
    QCommandLineOption brand{QStringLiteral("brand"), QStringLiteral("The brand: ") + brandList() + u'.',
                             QStringLiteral("KEY")};
    QCommandLineOption environment{QStringLiteral("environment"),
                                   QStringLiteral("The build environment: ") + environmentList() + u'.',
                                   QStringLiteral("NAME")};
    QCommandLineOption device{QStringLiteral("device"), QStringLiteral("Run as a phone or a tablet."),
                              QStringLiteral("phone|tablet")};
    QCommandLineOption dataDir{
        QStringLiteral("data-dir"),
        QStringLiteral("Where the app keeps what it writes (default: the XDG folders)."),
        QStringLiteral("DIR")};
    QCommandLineOption services{QStringLiteral("services"),
                                QStringLiteral("The origin of the app's services (default: %1).")
                                    .arg(QLatin1String(kDefaultServicesOrigin)),
                                QStringLiteral("URL")};
    QCommandLineOption requestTimeOut{
        QStringLiteral("request-time-out"),
        QStringLiteral("Give up on any service's answer after MSEC milliseconds at most (default: each "
                       "service's own limit, up to a minute)."),
        QStringLiteral("MSEC")};
};

/// A parsed command line, read into the options one at a time.
struct Parsed {
    const QCommandLineParser& parser;
    const Flags& flags;
    const Bundle& bundle;
};

/// Each reader sets its part of the options, or says what is wrong with it.
QString readBrand(const Parsed& in, LaunchOptions& options) {
    const QString brandKey = in.parser.isSet(in.flags.brand) ? in.parser.value(in.flags.brand)
                                                             : QString::fromStdString(in.bundle.brandName());
    auto chosenBrand = brandFromRawKey(brandKey.toStdString());
    if (!chosenBrand)
        return QStringLiteral("unknown brand \"%1\" (brands: %2)").arg(brandKey, brandList());
    options.brand = *chosenBrand;
    return {};
}

QString readEnvironment(const Parsed& in, LaunchOptions& options) {
    options.environment = packagedEnvironment();
    if (!in.parser.isSet(in.flags.environment))
        return {};
    const QString name = in.parser.value(in.flags.environment);
    auto chosen = environmentFromName(name.toStdString());
    if (!chosen)
        return QStringLiteral("unknown environment \"%1\" (environments: %2)").arg(name, environmentList());
    options.environment = *chosen;
    return {};
}

QString readDevice(const Parsed& in, LaunchOptions& options) {
    if (!in.parser.isSet(in.flags.device))
        return {};
    auto idiom = deviceIdiomFromName(in.parser.value(in.flags.device).toStdString());
    if (!idiom)
        return QStringLiteral("unknown device \"%1\" (phone or tablet)")
            .arg(in.parser.value(in.flags.device));
    options.device = *idiom;
    return {};
}

QString readDataDir(const Parsed& in, LaunchOptions& options) {
    if (!in.parser.isSet(in.flags.dataDir))
        return {};
    options.dataDir = in.parser.value(in.flags.dataDir);
    if (options.dataDir.isEmpty())
        return QStringLiteral("--data-dir needs a folder");
    if (!isUsableDataFolder(options.dataDir))
        return QStringLiteral("--data-dir \"%1\" is no folder the app can write in").arg(options.dataDir);
    return {};
}

QString readServices(const Parsed& in, LaunchOptions& options) {
    const QString origin = in.parser.isSet(in.flags.services) ? in.parser.value(in.flags.services)
                                                              : QLatin1String(kDefaultServicesOrigin);
    options.services = QUrl(origin, QUrl::StrictMode);
    const QString scheme = options.services.scheme();
    if (!options.services.isValid() || (scheme != u"http" && scheme != u"https") ||
        options.services.host().isEmpty() || options.services.hasQuery() || options.services.hasFragment())
        return QStringLiteral("--services needs an http or https origin, not \"%1\"").arg(origin);
    return {};
}

QString readRequestTimeOut(const Parsed& in, LaunchOptions& options) {
    if (!in.parser.isSet(in.flags.requestTimeOut))
        return {};
    bool number = false;
    const int msec = in.parser.value(in.flags.requestTimeOut).toInt(&number);
    if (!number || msec <= 0)
        return QStringLiteral("--request-time-out needs a number of milliseconds above 0, not \"%1\"")
            .arg(in.parser.value(in.flags.requestTimeOut));
    options.requests.capMsec = msec;
    return {};
}

QString readLink(const Parsed& in, LaunchOptions& options) {
    const QStringList positional = in.parser.positionalArguments();
    if (positional.size() > 1)
        return QStringLiteral("one link at most, not %1").arg(positional.size());
    if (!positional.isEmpty())
        options.link = positional.front();
    return {};
}

} // namespace

Environment packagedEnvironment() {
    return environmentFromName(build::kPackagedEnvironment).value_or(Environment::Development);
}

LaunchParse parseLaunchOptions(const QStringList& arguments, const Bundle& bundle) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("The Ostrel app for phones and tablets."));
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const Flags flags;
    parser.addOptions({flags.help, flags.brand, flags.environment, flags.device, flags.dataDir,
                       flags.services, flags.requestTimeOut});
    parser.addPositionalArgument(QStringLiteral("link"), QStringLiteral("A link to open."),
                                 QStringLiteral("[link]"));

    LaunchParse result;
    if (!parser.parse(arguments)) {
        result.error = parser.errorText();
        return result;
    }
    if (parser.isSet(flags.help)) {
        result.help = parser.helpText();
        return result;
    }
    const Parsed in{parser, flags, bundle};
    LaunchOptions options;
    for (auto read :
         {readBrand, readEnvironment, readDevice, readDataDir, readServices, readRequestTimeOut, readLink})
        if (QString error = read(in, options); !error.isEmpty()) {
            result.error = error;
            return result;
        }
    result.options = options;
    return result;
}

} // namespace ostrel
