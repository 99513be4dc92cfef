/*
 * Sets process-wide options for Qt WebEngine; a sandbox variable already present in the
 * environment is left as it is, whatever its value.
 */
#include "ui/kit/WebPages.h"

#include <QCoreApplication>

#include <unistd.h>

namespace ostrel {

bool webSandboxMustBeOff(unsigned effectiveUserId) {
    return effectiveUserId == 0;
}

void prepareWebPages() {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    if (webSandboxMustBeOff(geteuid()) && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
}

} // namespace ostrel
