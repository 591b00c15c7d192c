// main_headless.cpp: the entry point of the game on the headless toolkit.
#include "toolkit/toolkit.h"

int main() { return GameMain(); }
