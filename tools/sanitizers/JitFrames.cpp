// Preloaded into the suites run with full leak stacks (the asan-full-stacks test preset). With full
// stacks the sanitizers unwind every allocation through the C runtime's unwinder, which holds a lock
// while it first reads the unwind tables a just-in-time compiler has registered, and allocates under
// it: that allocation unwinds again and waits on the same lock for ever. Mesa's software renderer
// registers the tables of every shader it compiles. Registered with these, which do nothing, they
// are never read: an unwind that reaches a compiled shader stops there, and nothing else needs them
// (no exception passes through a shader). Built without the sanitizers, since it is preloaded into
// every process the suites start.

extern "C" void __register_frame(void*) {}

extern "C" void __deregister_frame(void*) {}
