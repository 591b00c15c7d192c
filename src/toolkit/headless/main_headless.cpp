// main_headless.cpp: the entry point of the game on the headless toolkit.
#include "app/startup.h"

int main() { return GameMain(); }
