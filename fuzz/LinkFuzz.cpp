// Arbitrary links through a brand's route table, as they arrive from the command line or another
// invocation: each ends in a dispatch or a clean refusal. The first byte picks the brand and what
// the running app answers the endpoints.

#include "app/RecordingNavigation.h"
#include "app/RouteTable.h"
#include "foundation/ErrorReporter.h"
#include "foundation/Log.h"
#include "ui/navigation/Router.h"

#include <QCoreApplication>
#include <QUrl>

#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

using namespace ostrel;

struct Routes {
    explicit Routes(Brand brand, std::uint8_t answers) {
        for (int d = 0; d <= static_cast<int>(Destination::debug); ++d)
            navigation.registered.insert(static_cast<Destination>(d));
        auto bit = [answers](int n) { return [answers, n] { return (answers >> n & 1) != 0; }; };
        RouteServices services{navigation, bit(0)};
        services.lastLinkWasUniversal = bit(1);
        services.hasLocalStation = bit(2);
        services.liveStreamAvailable = bit(3);
        services.locationServicesEnabled = bit(4);
        services.presentAlert = [](const QString&) {};
        services.presentCellularAlert = [] {};
        registerRoutes(router, brand, services);
    }
    RecordingNavigation navigation;
    ErrorReporter reporter{nullptr};
    Router router{reporter, &navigation};
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static QCoreApplication app(*argc, *argv); // alerts after a refusal are posted to the event loop
    Log::setFilter(LogLevelFilter::off);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const auto brand = static_cast<Brand>(data[0] % kBrandCount);
    Routes routes(brand, static_cast<std::uint8_t>(data[0] / kBrandCount));
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    for (QUrl::ParsingMode mode : {QUrl::StrictMode, QUrl::TolerantMode}) {
        const QUrl link(text, mode);
        const RouteDispatchResult result = routes.router.route(link);
        (void)result.errorMessage();
        if (result.match)
            (void)result.match->description();
    }
    QCoreApplication::processEvents();
    return 0;
}
