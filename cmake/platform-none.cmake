# cmake/platform-none.cmake: GRIBANOL_GUI=none, no window toolkit. Only what every platform
# builds is there: the core, the headless toolkit, gribanol-headless and the unit tests.
