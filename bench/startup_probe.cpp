// startup_probe.cpp: starts one program on the X display and times, from just before its process
// starts, the first MapNotify of its top-level window and the first complete frame of that window
// (the first moment its pixels are what they stay), then closes it and reports its peak memory.
//
// Usage: startup_probe [--trace] DIR PROGRAM [ARGUMENTS...]   (DIR: the working directory)
// Prints one line: map_us frame_us peak_rss_kib cpu_us exit_status; with --trace, also each
// reading of the window's pixels on the standard error, with the clock's reading at the start.
// A frame is complete when the window shows what it will show once it has stood still for
// QUIET_MS: every drawing the window gets is seen through the Damage extension, the window's
// pixels are read after each batch, and the first read equal to the last one gives the time.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <vector>

namespace {

constexpr long QUIET_MS = 600;     // no drawing for this long: the window stands still
constexpr long TIMEOUT_MS = 20000; // the whole run, map included
constexpr long CLOSE_MS = 5000;    // after the close request, before the program is killed

long long NowUs() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000000LL + t.tv_nsec / 1000;
}

// FNV-1a over the window's pixels as the server holds them.
uint64_t Fingerprint(Display* dpy, Window w) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(dpy, w, &a)) return 0;
    XImage* image = XGetImage(dpy, w, 0, 0, a.width, a.height, AllPlanes, ZPixmap);
    if (!image) return 0;
    uint64_t h = 1469598103934665603ULL;
    for (int y = 0; y < image->height; ++y) {
        const unsigned char* row =
            reinterpret_cast<unsigned char*>(image->data) + static_cast<size_t>(y) * image->bytes_per_line;
        for (int x = 0; x < image->width * image->bits_per_pixel / 8; ++x) {
            // The unused top byte of a 24-bit visual's 32-bit pixels is left out.
            if (image->bits_per_pixel == 32 && image->depth == 24 && x % 4 == 3) continue;
            h = (h ^ row[x]) * 1099511628211ULL;
        }
    }
    XDestroyImage(image);
    return h;
}

int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

}  // namespace

int main(int argc, char** argv) {
    const bool trace = argc > 1 && std::strcmp(argv[1], "--trace") == 0;
    if (trace) ++argv, --argc;
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s [--trace] DIR PROGRAM [ARGUMENTS...]\n", argv[0]);
        return 2;
    }
    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy) {
        std::fprintf(stderr, "startup_probe: cannot open the display\n");
        return 2;
    }
    int damageEvent, damageError;
    if (!XDamageQueryExtension(dpy, &damageEvent, &damageError)) {
        std::fprintf(stderr, "startup_probe: the display has no Damage extension\n");
        return 2;
    }
    // Windows of the program may vanish at any time; a failed request on one is no failure here.
    XSetErrorHandler(IgnoreErrors);
    const Window root = DefaultRootWindow(dpy);
    XSelectInput(dpy, root, SubstructureNotifyMask);
    XSync(dpy, False);

    const long long start = NowUs();
    const pid_t child = fork();
    if (child < 0) return 2;
    if (child == 0) {
        if (chdir(argv[1]) != 0) _exit(127);
        execvp(argv[2], argv + 2);
        _exit(127);
    }

    std::set<Window> created;  // top-level windows made since the start, each with its Damage
    Window top = 0;
    long long mapped = -1, lastDraw = -1;
    struct Read {
        long long at;
        uint64_t pixels;
    };
    std::vector<Read> reads;
    const int fd = ConnectionNumber(dpy);
    for (;;) {
        long long now = NowUs();
        if (now - start > TIMEOUT_MS * 1000) break;
        if (mapped >= 0 && now - std::max(mapped, lastDraw) > QUIET_MS * 1000) break;
        if (!XPending(dpy)) {
            pollfd p{fd, POLLIN, 0};
            poll(&p, 1, 20);
            siginfo_t info{};
            if (waitid(P_PID, child, &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == child) {
                std::fprintf(stderr, "startup_probe: the program ended before its window stood still\n");
                return 1;
            }
            continue;
        }
        bool drawn = false;
        long long drawnAt = 0;
        while (XPending(dpy)) {
            XEvent e;
            XNextEvent(dpy, &e);
            if (e.type == CreateNotify && e.xcreatewindow.parent == root &&
                !e.xcreatewindow.override_redirect) {
                created.insert(e.xcreatewindow.window);
                XDamageCreate(dpy, e.xcreatewindow.window, XDamageReportRawRectangles);
            } else if (e.type == MapNotify && !top && created.count(e.xmap.window) &&
                       !e.xmap.override_redirect) {
                mapped = NowUs();
                top = e.xmap.window;
                reads.push_back(Read{mapped, Fingerprint(dpy, top)});
            } else if (e.type == damageEvent + XDamageNotify) {
                auto* d = reinterpret_cast<XDamageNotifyEvent*>(&e);
                if (top && d->drawable == top) {
                    drawn = true;
                    drawnAt = NowUs();
                }
            }
        }
        if (drawn) {
            lastDraw = drawnAt;
            reads.push_back(Read{drawnAt, Fingerprint(dpy, top)});
        }
    }

    if (trace) {
        std::fprintf(stderr, "start at %.3f ms of CLOCK_MONOTONIC\n", start / 1000.0);
        for (const Read& r : reads)
            std::fprintf(stderr, "  %8.3f ms  pixels %016llx\n", (r.at - start) / 1000.0,
                         static_cast<unsigned long long>(r.pixels));
    }
    long long frame = -1;
    if (!reads.empty()) {
        const uint64_t last = Fingerprint(dpy, top);
        for (size_t i = reads.size(); i-- > 0 && reads[i].pixels == last;) frame = reads[i].at;
    }

    // Closed as a window manager closes it; killed if it does not end.
    if (top) {
        Atom protocols = XInternAtom(dpy, "WM_PROTOCOLS", False);
        XEvent close{};
        close.xclient.type = ClientMessage;
        close.xclient.window = top;
        close.xclient.message_type = protocols;
        close.xclient.format = 32;
        close.xclient.data.l[0] = static_cast<long>(XInternAtom(dpy, "WM_DELETE_WINDOW", False));
        close.xclient.data.l[1] = CurrentTime;
        XSendEvent(dpy, top, False, NoEventMask, &close);
        XFlush(dpy);
    }
    int status = 0;
    rusage usage{};
    const long long closing = NowUs();
    while (wait4(child, &status, WNOHANG, &usage) == 0) {
        if (NowUs() - closing > CLOSE_MS * 1000) {
            kill(child, SIGKILL);
            wait4(child, &status, 0, &usage);
            break;
        }
        usleep(2000);
    }
    XCloseDisplay(dpy);
    if (mapped < 0 || frame < 0) {
        std::fprintf(stderr, "startup_probe: no window was mapped\n");
        return 1;
    }
    const long long cpu = usage.ru_utime.tv_sec * 1000000LL + usage.ru_utime.tv_usec +
                          usage.ru_stime.tv_sec * 1000000LL + usage.ru_stime.tv_usec;
    std::printf("%lld %lld %ld %lld %d\n", mapped - start, frame - start, usage.ru_maxrss, cpu,
                WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
    return 0;
}
