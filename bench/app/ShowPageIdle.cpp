/*
 * Starts the app in-process on a show's link, waits up to a minute for the show's page to fill,
 * then writes one mark and stays in the event loop. The app object lives on the stack of the call,
 * so it stays alive for as long as the loop runs.
 */
#include "ShowPageIdle.h"

#include "BaselineMarks.h"
#include "InProcessApp.h"

#include "screens/navigation/NavigationContainer.h"
#include "ui/kit/ContentState.h"
#include "ui/navigation/Destination.h"

#include <QGuiApplication>

#include <cstdio>

namespace bench {

int runIdleChild(const QString& origin, const QString& dataDir, const QString& showLink) {
    InProcessApp app(origin, dataDir, showLink);
    if (!app.ok())
        return 1;
    // Items are looked up again on each call, so a page or row not yet created counts as not
    // ready.
    auto showShown = [&] {
        QQuickItem* page = app.find(QStringLiteral("showPage"));
        auto* controller = page ? page->property("controller").value<QObject*>() : nullptr;
        QQuickItem* episodes = app.find(QStringLiteral("episodesRow_0"));
        return controller && controller->property("state").toInt() == ostrel::ContentState::Ready &&
               !controller->property("title").toString().isEmpty() && episodes &&
               episodes->property("count").toInt() > 0 &&
               app.shell().navigation().topDestination() ==
                   QString::fromLatin1(ostrel::destinationName(ostrel::Destination::showDetail));
    };
    if (!app.waitFor(showShown, 60'000)) {
        std::fprintf(stderr, "bench: the show page did not show its show\n");
        return 1;
    }
    writeMark("show-page-ready");
    return QGuiApplication::exec();
}

} // namespace bench
