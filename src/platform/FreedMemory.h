#pragma once

namespace ostrel {

/// Gives the memory the allocator holds free back to the system, on a worker thread, a moment
/// after the call; calls made meanwhile share that one return. The allocator keeps what a
/// thread has freed in that thread's own arena for reuse, so a closed player's streaming
/// threads leave their picture and segment buffers resident (tens of megabytes a play) until
/// something asks for them back.
void returnFreedMemorySoon();

/// Has every thread allocate from two arenas shared among them, not one each: the pool's, the
/// network's, the renderer's and a playing stream's dozen each kept what they had freed for
/// themselves. Call before the application object exists: set once its threads run, the limit
/// changed nothing.
void shareAllocatorArenas();

} // namespace ostrel
