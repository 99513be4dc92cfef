#pragma once

#include "config/Brand.h"

#include <QObject>
#include <QQmlEngine>

#include <memory>
#include <mutex>

namespace ostrel {

class DeviceProfile;
class ImageDownloader;
class MessageBanner;
class ModalStack;
class ParentalGate;
class Sharing;
class SystemSettings;
class Theme;

/// The presenters of one app: the modal stack and what presents on it (the parental gate, the
/// share sheet, the permission prompts and the app's settings page), the message banners, the
/// device the app runs as, the brand's theme and the downloader its pictures come from. The composition root
/// owns one and attaches it to its QML engine, whose singletons (`Modals`, `ParentalGate`, ...) are its
/// members; a test makes its own, or gets the one an engine made for itself. Outlives the engine it is
/// attached to.
class UiServices : public QObject {
    Q_OBJECT
public:
    explicit UiServices(QObject* parent = nullptr);
    ~UiServices() override;

    ModalStack& modals() { return *m_modals; }
    ParentalGate& gate() { return *m_gate; }
    SystemSettings& systemSettings() { return *m_systemSettings; }
    Sharing& sharing() { return *m_sharing; }
    MessageBanner& banners() { return *m_banners; }
    DeviceProfile& device() { return *m_device; }
    /// The downloader the engine's remote images use: the one set, else one of its own that keeps
    /// pictures in memory only. GUI thread.
    ImageDownloader& images();
    /// Hands in the app's downloader, which outlives the engine's pictures.
    void setImages(ImageDownloader& images) { m_images = &images; }
    /// The brand the app runs as and its theme: the packaged Ostrel theme until another is set.
    /// Read from any thread (pictures are tinted on the image provider's).
    std::shared_ptr<const Theme> theme() const;
    Brand brand() const;
    void setTheme(Brand brand, std::shared_ptr<const Theme> theme);

    /// Makes `services` the one whose members the engine's QML singletons are. Before the engine
    /// makes its first singleton.
    static void attach(QQmlEngine& engine, UiServices& services);
    /// The services attached to `engine`; when none were, ones made for it and owned by it.
    static UiServices& of(QQmlEngine& engine);
    /// What a QML singleton's `create` answers: the engine's own member, which C++ owns.
    template <class T> static T* singletonOf(QQmlEngine* engine, T& (UiServices::*member)()) {
        T* object = &(of(*engine).*member)();
        QQmlEngine::setObjectOwnership(object, QQmlEngine::CppOwnership);
        return object;
    }

signals:
    /// An item of the engine named its screen style or changed the name, which may change what
    /// every other item there inherits.
    void styleNamesChanged();

private:
    mutable std::mutex m_themeMutex;
    Brand m_brand = Brand::Ostrel;
    mutable std::shared_ptr<const Theme> m_theme;
    std::unique_ptr<ModalStack> m_modals;
    std::unique_ptr<ParentalGate> m_gate;
    std::unique_ptr<SystemSettings> m_systemSettings;
    std::unique_ptr<Sharing> m_sharing;
    std::unique_ptr<MessageBanner> m_banners;
    std::unique_ptr<DeviceProfile> m_device;
    ImageDownloader* m_images = nullptr;
    std::unique_ptr<ImageDownloader> m_ownImages;
};

} // namespace ostrel
