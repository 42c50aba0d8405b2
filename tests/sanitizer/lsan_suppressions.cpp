// Linked into every program of the sanitized build, so that each process, whatever user runs it and wherever
// the checkout lies, gets the leak suppressions without reading a file.

// Leaks that are not the program's: the desktop bus connection that Qt opens stays alive until the process
// ends, and libdbus does not free its read buffer then.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}
