#pragma once

namespace ostrel {

/// Readies the web engine, which loads only when the first page opens. Call before the
/// application object exists: web pages share the app's OpenGL context, and the engine's own
/// sandbox is turned off only when the app runs as root, where it cannot start.
void prepareWebPages();

/// Whether the web engine's sandbox must be off for a process of this effective user.
bool webSandboxMustBeOff(unsigned effectiveUserId);

} // namespace ostrel
