// main_web.cpp: the entry point of the game in a web page. The page calls GbStart once it has
// fetched the game's files and the runtime is up (pre.js), rather than having the runtime call
// main: a main that returns, as the game's does at its first wait for an event, is ended by the
// runtime with a thrown exception, and a page's first exception costs it about 2 ms before the
// window can show.
#include "app/startup.h"

extern "C" void GbStart() { GameMain(); }
