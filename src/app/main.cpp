#include "app/AppShell.h"
#include "app/LinkIntake.h"
#include "app/SceneGraphSettings.h"
#include "app/TerminationSignals.h"
#include "app/TimingMarks.h"
#include "platform/AppBundle.h"
#include "platform/FreedMemory.h"
#include "ui/kit/WebPages.h"

#include <QDir>
#include <QGuiApplication>

#include <cstdio>

using namespace ostrel;

namespace {

/// The packaged resources lie in share/ostrel beside the bin folder.
QString resourceDirectory() {
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../share/ostrel"));
}

} // namespace

int main(int argc, char* argv[]) {
    shareAllocatorArenas();
    prepareWebPages();
    // Before the application object: the platform opens OpenGL as it starts, and a software
    // rasteriser reads its own settings then.
    applySceneGraphSettings();
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("ostrel"));

    Bundle bundle = makeAppBundle(resourceDirectory());
    const LaunchParse parsed = parseLaunchOptions(QGuiApplication::arguments(), bundle);
    if (parsed.help) {
        std::fputs(qPrintable(*parsed.help), stdout);
        return 0;
    }
    if (!parsed.options) {
        std::fprintf(stderr, "ostrel: %s\n", qPrintable(parsed.error));
        return 2;
    }
    // One running app per data folder: a second invocation hands its link over and ends.
    if (LinkIntake::handToRunningApp(AppShell::socketPathFor(*parsed.options), parsed.options->link))
        return 0;
    const TerminationSignals termination;
    QString error;
    auto shell = AppShell::launch(*parsed.options, resourceDirectory(), {}, error);
    if (!shell) {
        std::fprintf(stderr, "ostrel: %s\n", qPrintable(error));
        return 1;
    }
    const auto marks = TimingMarks::attachIfRequested(*shell);
    return QGuiApplication::exec();
}
