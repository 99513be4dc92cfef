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

} // namespace

Environment packagedEnvironment() {
    return environmentFromName(build::kPackagedEnvironment).value_or(Environment::Development);
}

LaunchParse parseLaunchOptions(const QStringList& arguments, const Bundle& bundle) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("The Ostrel app for phones and tablets."));
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Show this help."));
    const QCommandLineOption brand(QStringLiteral("brand"),
                                   QStringLiteral("The brand: ") + brandList() + u'.', QStringLiteral("KEY"));
    const QCommandLineOption environment(QStringLiteral("environment"),
                                         QStringLiteral("The build environment: ") + environmentList() + u'.',
                                         QStringLiteral("NAME"));
    const QCommandLineOption device(QStringLiteral("device"), QStringLiteral("Run as a phone or a tablet."),
                                    QStringLiteral("phone|tablet"));
    const QCommandLineOption dataDir(
        QStringLiteral("data-dir"),
        QStringLiteral("Where the app keeps what it writes (default: the XDG folders)."),
        QStringLiteral("DIR"));
    const QCommandLineOption services(QStringLiteral("services"),
                                      QStringLiteral("The origin of the app's services (default: %1).")
                                          .arg(QLatin1String(kDefaultServicesOrigin)),
                                      QStringLiteral("URL"));
    const QCommandLineOption requestTimeOut(
        QStringLiteral("request-time-out"),
        QStringLiteral("Give up on any service's answer after MSEC milliseconds at most (default: each "
                       "service's own limit, up to a minute)."),
        QStringLiteral("MSEC"));
    parser.addOptions({help, brand, environment, device, dataDir, services, requestTimeOut});
    parser.addPositionalArgument(QStringLiteral("link"), QStringLiteral("A link to open."),
                                 QStringLiteral("[link]"));

    LaunchParse result;
    if (!parser.parse(arguments)) {
        result.error = parser.errorText();
        return result;
    }
    if (parser.isSet(help)) {
        result.help = parser.helpText();
        return result;
    }

    LaunchOptions options;
    const QString brandKey =
        parser.isSet(brand) ? parser.value(brand) : QString::fromStdString(bundle.brandName());
    auto chosenBrand = brandFromRawKey(brandKey.toStdString());
    if (!chosenBrand) {
        result.error = QStringLiteral("unknown brand \"%1\" (brands: %2)").arg(brandKey, brandList());
        return result;
    }
    options.brand = *chosenBrand;

    options.environment = packagedEnvironment();
    if (parser.isSet(environment)) {
        auto chosen = environmentFromName(parser.value(environment).toStdString());
        if (!chosen) {
            result.error = QStringLiteral("unknown environment \"%1\" (environments: %2)")
                               .arg(parser.value(environment), environmentList());
            return result;
        }
        options.environment = *chosen;
    }

    if (parser.isSet(device)) {
        auto idiom = deviceIdiomFromName(parser.value(device).toStdString());
        if (!idiom) {
            result.error =
                QStringLiteral("unknown device \"%1\" (phone or tablet)").arg(parser.value(device));
            return result;
        }
        options.device = *idiom;
    }

    if (parser.isSet(dataDir)) {
        options.dataDir = parser.value(dataDir);
        if (options.dataDir.isEmpty()) {
            result.error = QStringLiteral("--data-dir needs a folder");
            return result;
        }
        if (!isUsableDataFolder(options.dataDir)) {
            result.error =
                QStringLiteral("--data-dir \"%1\" is no folder the app can write in").arg(options.dataDir);
            return result;
        }
    }

    const QString origin =
        parser.isSet(services) ? parser.value(services) : QLatin1String(kDefaultServicesOrigin);
    options.services = QUrl(origin, QUrl::StrictMode);
    const QString scheme = options.services.scheme();
    if (!options.services.isValid() || (scheme != u"http" && scheme != u"https") ||
        options.services.host().isEmpty() || options.services.hasQuery() || options.services.hasFragment()) {
        result.error = QStringLiteral("--services needs an http or https origin, not \"%1\"").arg(origin);
        return result;
    }

    if (parser.isSet(requestTimeOut)) {
        bool number = false;
        const int msec = parser.value(requestTimeOut).toInt(&number);
        if (!number || msec <= 0) {
            result.error =
                QStringLiteral("--request-time-out needs a number of milliseconds above 0, not \"%1\"")
                    .arg(parser.value(requestTimeOut));
            return result;
        }
        options.requests.capMsec = msec;
    }

    const QStringList positional = parser.positionalArguments();
    if (positional.size() > 1) {
        result.error = QStringLiteral("one link at most, not %1").arg(positional.size());
        return result;
    }
    if (!positional.isEmpty())
        options.link = positional.front();
    result.options = options;
    return result;
}

} // namespace ostrel
