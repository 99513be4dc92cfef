#include "ui/style/ScreenLog.h"

#include "foundation/Log.h"

namespace ostrel {

void ScreenLog::screenLoaded(const QString& name) const {
    LOG_INFO("Loading View Controller: " + name.toStdString());
}

void ScreenLog::error(const QString& message) const {
    LOG_ERROR(message.toStdString());
}

} // namespace ostrel
