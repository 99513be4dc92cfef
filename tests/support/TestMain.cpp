#include "app/SceneGraphSettings.h"
#include "support/AnimationDriverNote.h"
#include "support/GraphicsDriver.h"

#include <QGuiApplication>
#include <QtGlobal>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace {

// A QML or Qt warning fails the test that caused it, but for Qt's note on its animation driver
// (support/AnimationDriverNote.h), which is printed and counted.
void failOnWarning(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (ostrel::testing::isAnimationDriverStoppedTwice(message)) {
        ++ostrel::testing::animationDriverStoppedTwice();
        std::fprintf(stderr, "Qt's own note, let through: %s\n", qPrintable(message));
        return;
    }
    if (type == QtWarningMsg || type == QtCriticalMsg || type == QtFatalMsg)
        ADD_FAILURE() << "Qt warning: " << message.toStdString();
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    // The windows draw as the app's would on this machine.
    ostrel::applySceneGraphSettings();
    QGuiApplication app(argc, argv);
    qInstallMessageHandler(failOnWarning);
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    ostrel::testing::keepGraphicsDriverLoaded();
    return result;
}
