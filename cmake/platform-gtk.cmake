# cmake/platform-gtk.cmake: GRIBANOL_GUI=gtk, the Linux game on GTK 3.

add_subdirectory(src/toolkit/gtk)  # gribanol_gtk, with the window icon compiled in

add_executable(gribanol src/toolkit/gtk/main_gtk.cpp)
target_link_libraries(gribanol PRIVATE gribanol_core gribanol_gtk gribanol_files)
gribanol_warnings(gribanol)
# Beside gribanol-headless at the top of the build folder, where the play command looks for it.
set_target_properties(gribanol PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
