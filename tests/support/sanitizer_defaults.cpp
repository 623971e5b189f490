// Sanitizer defaults compiled into every test program, so that a plain ctest or a direct run
// behaves like CI. Only leaks inside third-party libraries are suppressed.
extern "C" {
// A huge allocation is a failure, not a slow success.
__attribute__((weak)) const char* __asan_default_options() { return "detect_leaks=1:max_allocation_size_mb=1024"; }
__attribute__((weak)) const char* __ubsan_default_options() { return "print_stacktrace=1"; }
__attribute__((weak)) const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig\n"
           "leak:libfreetype\n"
           "leak:libQt6Gui\n"
           "leak:libQt6Core\n"
           "leak:libQt6Qml\n"
           "leak:libdbus\n"
           "leak:libglib\n";
}
}
