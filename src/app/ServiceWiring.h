#pragma once

namespace ostrel {

class AppContext;
class ModalStack;
struct LaunchOptions;

/// Makes the app's long-lived services in dependency order and hands them to `context`. Call once,
/// right after the context is made and before any QML loads: the video output is prepared here.
/// The store's alerts show on `modals`.
void wireServices(AppContext& context, const LaunchOptions& options, ModalStack& modals);

/// Starts loading the video library's configuration with the chosen app key; the context's queue of
/// library work runs once it has loaded. A loaded configuration is unloaded first.
void loadNimbrelConfiguration(AppContext& context);

} // namespace ostrel
