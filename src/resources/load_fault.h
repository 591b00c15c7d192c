// load_fault.h: why a file the game reads could not be loaded.
#pragma once

#include "toolkit/files.h"

enum class LoadFault {
    None,         // loaded
    Absent,       // nothing under the name
    NotAFile,     // a directory, a device, a FIFO
    Unreadable,   // refused at opening, or a read failed
    TooLarge,     // more than the loader takes
    OutOfMemory,  // no room for what it holds
    BadData,      // read whole, but not what it should hold
};

constexpr LoadFault LoadFaultOf(TkOpenFault fault) {
    return fault == TkOpenFault::Absent     ? LoadFault::Absent
           : fault == TkOpenFault::NotAFile ? LoadFault::NotAFile
                                            : LoadFault::Unreadable;
}
