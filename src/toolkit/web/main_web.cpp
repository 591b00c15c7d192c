// main_web.cpp: the entry point of the game in a web page; it runs once the page has fetched
// the game's files (pre.js).
#include "toolkit/toolkit.h"

int main() { return GameMain(); }
