// Sanitizer options built into the test programs of a QOR_SANITIZE build, so that
// ctest, the test discovery and a test program started by hand all run alike.
// Options given in the environment (ASAN_OPTIONS, ...) still come after these and
// win.

#ifndef QOR_LSAN_SUPPRESSIONS
#error "QOR_LSAN_SUPPRESSIONS names the leak suppression file"
#endif

extern "C" {

// Leaks are errors; the other switches find more of the faults ASan can see.
const char* __asan_default_options() {
    return "detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1:"
           "check_initialization_order=1:strict_init_order=1";
}

// Leaks that belong to Qt and the system libraries, not to the program.
const char* __lsan_default_options() {
    return "suppressions=" QOR_LSAN_SUPPRESSIONS ":print_suppressions=0";
}

// Undefined behaviour stops the test with a stack (the build already makes it fatal).
const char* __ubsan_default_options() {
    return "print_stacktrace=1:halt_on_error=1";
}

} // extern "C"
