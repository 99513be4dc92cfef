// The launch baseline: an empty Qt Quick window of the app's phone size on the same scene graph,
// made the way the app makes its own (a QML Window loaded by an application engine).
#include "BaselineMarks.h"
#include "app/SceneGraphSettings.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>

int main(int argc, char* argv[]) {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    ostrel::applySceneGraphSettings();
    QGuiApplication app(argc, argv);
    QQmlApplicationEngine engine;
    engine.loadData("import QtQuick\nimport QtQuick.Window\n"
                    "Window { width: 390; height: 844; visible: true; color: \"black\" }");
    if (engine.rootObjects().isEmpty())
        return 1;
    bench::markFirstFrame(qobject_cast<QQuickWindow*>(engine.rootObjects().constFirst()));
    return QGuiApplication::exec();
}
