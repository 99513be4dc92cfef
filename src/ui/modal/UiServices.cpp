/*
 * Builds the presenters around one shared ModalStack and ties them to a QML engine through a
 * dynamic property, which of() reads back. The theme and the fallback downloader are created on
 * first use. A mutex guards only the brand and theme; the downloader is fetched without a lock.
 */
#include "ui/modal/UiServices.h"

#include "net/images/ImageDownloader.h"
#include "ui/modal/ModalStack.h"
#include "ui/modal/ParentalGate.h"
#include "ui/modal/Sharing.h"
#include "ui/modal/SystemSettings.h"
#include "ui/navigation/MessageBanner.h"
#include "ui/style/DeviceProfile.h"
#include "ui/theme/Theme.h"
#include "ui/theme/ThemeError.h"

#include <QQmlEngine>

namespace ostrel {
namespace {

constexpr const char* kEngineProperty = "ostrelUiServices";

} // namespace

// The modal stack is declared ahead of the presenters that hold references to it, so it is built
// before them and destroyed after them. The gate receives a callable, which leaves the theme
// unloaded until it is asked for.
UiServices::UiServices(QObject* parent)
    : QObject(parent)
    , m_modals(std::make_unique<ModalStack>(nullptr))
    , m_gate(std::make_unique<ParentalGate>(*m_modals, [this] { return theme(); }))
    , m_systemSettings(std::make_unique<SystemSettings>(*m_modals))
    , m_sharing(std::make_unique<Sharing>(*m_modals))
    , m_banners(std::make_unique<MessageBanner>(nullptr))
    , m_device(std::make_unique<DeviceProfile>(nullptr)) {}

// Defined here because unique_ptr needs the complete member types, which the header only forward
// declares.
UiServices::~UiServices() = default;

std::shared_ptr<const Theme> UiServices::theme() const {
    // Loaded once, under the lock, on the first caller's thread; other first callers wait.
    std::lock_guard lock(m_themeMutex);
    // A theme handed in through setTheme() beforehand skips the load. A failed load ends the
    // process in qFatal, so no caller receives a null theme from it.
    if (!m_theme) {
        auto loaded = ThemeRegistry::loadPackaged(m_brand);
        if (!loaded) {
            logThemeError(loaded.error());
            qFatal("Theme failed to load: %s", loaded.error().description().c_str());
        }
        m_theme = loaded.value();
    }
    return m_theme;
}

ImageDownloader& UiServices::images() {
    if (!m_images) {
        // If setImages() later replaces the pointer, this downloader stays alive in m_ownImages,
        // so references already given out remain valid.
        m_ownImages = std::make_unique<ImageDownloader>(ImageDownloader::Options{});
        m_images = m_ownImages.get();
    }
    return *m_images;
}

Brand UiServices::brand() const {
    std::lock_guard lock(m_themeMutex);
    return m_brand;
}

void UiServices::setTheme(Brand brand, std::shared_ptr<const Theme> theme) {
    // One lock covers both fields, but separate calls to brand() and theme() can still fall on
    // either side of a change.
    std::lock_guard lock(m_themeMutex);
    m_brand = brand;
    m_theme = std::move(theme);
}

void UiServices::attach(QQmlEngine& engine, UiServices& services) {
    engine.setProperty(kEngineProperty, QVariant::fromValue(static_cast<QObject*>(&services)));
}

UiServices& UiServices::of(QQmlEngine& engine) {
    if (auto* services = dynamic_cast<UiServices*>(engine.property(kEngineProperty).value<QObject*>()))
        return *services;
    // The engine is the parent and deletes these services; attaching them makes the next call
    // return the same object.
    auto* made = new UiServices(&engine);
    attach(engine, *made);
    return *made;
}

} // namespace ostrel
