#include "app/SceneGraphSettings.h"
#include "support/AnimationDriverNote.h"
#include "support/GraphicsDriver.h"
#include "ui/kit/WebPages.h"

#include <QGuiApplication>
#include <QQuickWindow>

#include <gtest/gtest.h>

#include <cstdio>

namespace {

// Two warnings Qt gives about itself are let through: Qt's HTTP reply reports a second failure for
// some answers cut off mid-body, from its own queued events, and the reply still ends once; and its
// animation timer's second stop of its driver (support/AnimationDriverNote.h). Every other warning
// fails the test that caused it.
bool isQtsOwnNote(const QString& message) {
    if (ostrel::testing::isAnimationDriverStoppedTwice(message)) {
        ++ostrel::testing::animationDriverStoppedTwice();
        return true;
    }
    return message.startsWith(QLatin1String("QNetworkReplyImplPrivate::error: Internal problem"));
}

// The message goes to standard error as the app's own would, where the secret check reads it.
void failOnWarning(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
    if (isQtsOwnNote(message))
        return;
    if (type == QtWarningMsg || type == QtCriticalMsg || type == QtFatalMsg)
        ADD_FAILURE() << "Qt warning: " << message.toStdString();
}

} // namespace

int main(int argc, char** argv) {
    // As the app does: the scene graph and the web engine are chosen before the application.
    ostrel::prepareWebPages();
    ostrel::applySceneGraphSettings();
    QGuiApplication app(argc, argv);
    qInstallMessageHandler(failOnWarning);
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    ostrel::testing::keepGraphicsDriverLoaded();
    return result;
}
