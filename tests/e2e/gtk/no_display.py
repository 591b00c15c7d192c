#!/usr/bin/python3
# no_display.py: the GTK program started where no display can be opened (neither DISPLAY nor
# WAYLAND_DISPLAY, an empty runtime folder) says so on the standard error stream, in French, and
# ends at once with exit code 0, the code it always ends with.
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from gtk_e2e import make_fixture  # noqa: E402

MESSAGE = "gribanol : aucun affichage n'a pu être ouvert"


def main():
    program = os.path.abspath(sys.argv[1])
    env = {k: v for k, v in os.environ.items()
           if k not in ("DISPLAY", "WAYLAND_DISPLAY", "GDK_BACKEND")}
    folder = tempfile.mkdtemp(prefix="gribanol-no-display-")
    runtime = tempfile.mkdtemp(prefix="gribanol-xdg-")
    env["XDG_RUNTIME_DIR"] = runtime
    try:
        make_fixture(folder, ["ABBA"])
        run = subprocess.run([program], cwd=folder, env=env, capture_output=True, text=True,
                             timeout=30)
    finally:
        shutil.rmtree(folder, ignore_errors=True)
        shutil.rmtree(runtime, ignore_errors=True)
    print("exit code %d, stderr: %r" % (run.returncode, run.stderr))
    failures = []
    if run.returncode != 0:
        failures.append("exit code %d, not 0" % run.returncode)
    if MESSAGE not in run.stderr:
        failures.append("stderr does not say %r" % MESSAGE)
    if run.stdout:
        failures.append("stdout is not empty: %r" % run.stdout)
    for f in failures:
        print("FAILED:", f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
