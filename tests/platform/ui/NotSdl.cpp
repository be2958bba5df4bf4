// A library under SDL's file name without any of SDL's functions: the game pad suite puts it first
// on the loader's search path to start the application as where SDL cannot be used.
extern "C" int zelka_not_sdl() { return 0; }
