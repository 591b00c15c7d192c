// child_measure.h: runs a piece of work in a child process and tells how long it took and how
// far its resident memory rose above where it stood when the work began (Linux).
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>

namespace measure {

struct Outcome {
    bool ran = false;      // the child ran the work to its end and reported
    bool result = false;   // what the work returned
    double seconds = 0;    // wall time of the work
    long long peakRiseBytes = 0;
};

inline long long StatusBytes(const char* field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(field, 0) == 0) return std::atoll(line.c_str() + std::strlen(field)) * 1024;
    return -1;
}

// `prepare` runs first, unmeasured (making files, changing directory); then `work` runs with
// the peak of the resident set reset to its current size.
inline Outcome InChild(const std::function<void()>& prepare, const std::function<bool()>& work) {
    int fds[2];
    if (pipe(fds) != 0) return {};
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        prepare();
        std::ofstream("/proc/self/clear_refs") << "5";  // the peak starts again from here
        long long before = StatusBytes("VmRSS:");
        auto t0 = std::chrono::steady_clock::now();
        Outcome o;
        o.result = work();
        o.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        o.peakRiseBytes = StatusBytes("VmHWM:") - before;
        o.ran = before >= 0;
        if (write(fds[1], &o, sizeof o) != static_cast<ssize_t>(sizeof o)) _exit(2);
        _exit(0);
    }
    close(fds[1]);
    Outcome o;
    if (pid < 0 || read(fds[0], &o, sizeof o) != static_cast<ssize_t>(sizeof o)) o = Outcome{};
    close(fds[0]);
    if (pid > 0) waitpid(pid, nullptr, 0);
    return o;
}

}  // namespace measure
