#!/usr/bin/python3
# audit.py: serves the built page twice on 127.0.0.1 (with the one word ABBA and the stage
# pictures, and without its dictionary, for the "Erreur" box) and runs audit.mjs (Lighthouse and
# axe-core from npm, tools/web/package-lock.json) on it at one screen width, with the status
# line's texts of the won and the lost game from the game's facts.
import argparse
import os
import shutil
import subprocess
import sys
import tempfile

here = os.path.dirname(os.path.abspath(__file__))
sys.path[:0] = [here, os.path.dirname(here)]
import browser  # noqa: E402
import game_facts  # noqa: E402
import web_e2e  # noqa: E402


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--page", required=True, help="the folder of the built page")
    parser.add_argument("--modules", required=True, help="node_modules with lighthouse, axe-core")
    parser.add_argument("--width", required=True, type=int)
    parser.add_argument("--reports", required=True, help="where Lighthouse's reports go")
    parser.add_argument("--chromium", default="/usr/bin/chromium")
    args = parser.parse_args()
    os.makedirs(args.reports, exist_ok=True)
    site = tempfile.mkdtemp(prefix="gribanol-site-")
    server = None
    try:
        web_e2e.make_site(site, args.page, ["ABBA"])
        box = os.path.join(site, "sans-dico")
        os.mkdir(box)
        web_e2e.make_site(box, args.page, ["ABBA"], missing=("dico.txt",))
        server = browser.Server(site)
        return subprocess.run(["node", os.path.join(here, "audit.mjs"), args.modules,
                               args.chromium, server.url + "index.html",
                               server.url + "sans-dico/index.html", str(args.width),
                               args.reports, game_facts.WON + "ABBA", game_facts.LOST + "ABBA"]
                              ).returncode
    finally:
        if server:
            server.close()
        shutil.rmtree(site, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
