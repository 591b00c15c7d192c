// main_gtk.cpp: the entry point of the Linux game.
#include "app/startup.h"

int main() { return GameMain(); }
