// main_gtk.cpp: the entry point of the Linux game.
#include "toolkit/toolkit.h"

int main() { return GameMain(); }
