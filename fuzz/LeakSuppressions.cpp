// What LeakSanitizer reports of the fuzz targets that is no leak. Built into every target, so that
// no file has to be named in the sanitizer's options (which it splits at blanks, commas and colons,
// so a path of the clone with any of them would stop every target).
//
// - glibc's pthread_getattr_np holds a buffer while a new thread starts up (libFuzzer starts one to
//   watch the memory as every run begins); a run that ends within that moment, as the replay of a
//   few small inputs can on a busy machine, had the buffer reported as leaked and failed the gate.
// - fontconfig 2.14 (Debian 12's) leaks the message of an optional configuration file it does not
//   find when the message passes its 128-byte inline buffer, as it does for the user's file under a
//   long HOME. The targets that measure text load fontconfig once, when QGuiApplication ends, so
//   the report came at exit, from no input. Mended in fontconfig 2.15. The targets' allocation
//   stacks are two frames deep (scripts/fuzz), malloc then fontconfig, so the library is matched.
extern "C" __attribute__((visibility("default"), used)) const char *__lsan_default_suppressions()
{
    return "leak:pthread_getattr_np\n"
           "leak:libfontconfig\n";
}
