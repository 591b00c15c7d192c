# xvfb.py: an X server of a test's own, started as tools/ci/xvfb.sh starts one for the shell
# scripts: Xvfb picks a free display number itself (-displayfd), is ready once it has written
# that number and its line end, and is ended with TERM and waited for.
import os
import subprocess


def start(screen=(1024, 768), **popen):
    """Starts Xvfb with one screen of `screen` pixels at 24 bits; returns the process and its
    display (":N"). Keyword arguments go to Popen (env, start_new_session...)."""
    r, w = os.pipe()
    proc = subprocess.Popen(["Xvfb", "-displayfd", str(w), "-screen", "0", "%dx%dx24" % screen,
                             "-nolisten", "tcp", "-noreset"], pass_fds=(w,),
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, **popen)
    os.close(w)
    # Up to the end of the line: Xvfb writes the number and its line end apart, and ends itself
    # when the pipe is closed between the two.
    with os.fdopen(r) as f:
        number = f.readline().strip()
    if not number:
        stop(proc)
        raise RuntimeError("Xvfb did not start")
    return proc, ":" + number


def stop(proc):
    """Ends an Xvfb that start() started, if it still runs, and waits for it."""
    if proc.poll() is None:
        proc.terminate()
    try:
        proc.wait(timeout=5)
    except subprocess.TimeoutExpired:
        proc.kill()
        proc.wait()
