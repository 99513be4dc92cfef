#include "foundation/Log.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QQmlApplicationEngine>

#include <cstdio>

int main(int argc, char* argv[]) {
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("ostrel"));

    QCommandLineParser options;
    options.setApplicationDescription(QStringLiteral("Ostrel"));
    options.addHelpOption();
    options.addPositionalArgument(QStringLiteral("link"), QStringLiteral("A link to open."));
    if (!options.parse(QGuiApplication::arguments())) {
        std::fprintf(stderr, "ostrel: %s\n", qPrintable(options.errorText()));
        return 2;
    }
    if (options.isSet(QStringLiteral("help")))
        options.showHelp(0);

    QQmlApplicationEngine engine;
    // QML modules are compiled in under qrc:/Ostrel/<Module>/.
    engine.addImportPath(QStringLiteral("qrc:/"));
    engine.load(QUrl(QStringLiteral("qrc:/Ostrel/App/Main.qml")));
    if (engine.rootObjects().isEmpty())
        return 1;
    return QGuiApplication::exec();
}
