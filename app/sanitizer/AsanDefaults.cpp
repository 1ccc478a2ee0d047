// Defaults of AddressSanitizer for the instrumented app binary; ASAN_OPTIONS
// given at run time still override each of them.
//
// The app embeds the web engine (the hidden statistics page, the web pages it
// opens), whose own view teardown deletes an object through a base of another
// size, with every frame inside the engine. That one check is off for this
// binary, as for the web-view tests, and here rather than in the environment so
// that a run by hand behaves as the test's run does; every other check stays on,
// and the other tests keep this one on over the app's own code.
extern "C" const char* __asan_default_options()
{
    return "new_delete_type_mismatch=0";
}
