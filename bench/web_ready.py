#!/usr/bin/python3
# web_ready.py: how long the page takes from the start of its load to a ready window, in
# headless Chromium: the time from navigation start until all 31 controls stand in the window
# (the dictionary and the pictures fetched, the wasm compiled, start-up run). Prints each run
# and the median; the sizes of the page's own files, raw and gzipped, come first.
#
# Usage: bench/web_ready.py SITE_FOLDER [RUNS]   (a folder with the page and the game's files,
# such as build/web-play/site, which `bash tools/play-web.sh` installs there and serves)
import gzip
import os
import statistics
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e",
                                "web"))
import browser  # noqa: E402

# Stamps the moment the last control enters the window, from the page's own clock.
PROBE = """
new MutationObserver(function (changes, observer) {
  var client = document.querySelector('.gb-client');
  if (client && client.childElementCount === 31) {
    window.gribanolReady = performance.now();
    observer.disconnect();
  }
}).observe(document, { childList: true, subtree: true });
"""


def main():
    site = sys.argv[1]
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 10
    for name in ("index.html", "gribanol.js", "gribanol.wasm"):
        data = open(os.path.join(site, name), "rb").read()
        print("%-14s %8d bytes, %7d gzipped" % (name, len(data), len(gzip.compress(data, 9))))
    server = browser.Server(site)
    chromium = browser.Chromium()
    times = []
    try:
        chromium.call("Page.addScriptToEvaluateOnNewDocument", source=PROBE)
        chromium.call("Network.enable")
        chromium.call("Network.setCacheDisabled", cacheDisabled=True)
        for _ in range(runs):
            chromium.navigate("about:blank")
            chromium.navigate(server.url + "index.html")
            end = time.monotonic() + 30
            ready = None
            while ready is None and time.monotonic() < end:
                time.sleep(0.02)
                ready = chromium.evaluate("window.gribanolReady === undefined ? null : "
                                          "window.gribanolReady")
            if ready is None:
                sys.exit("the window did not become ready")
            times.append(ready)
            print("load to ready window: %.1f ms" % ready)
        # Where the last run's time went: each file's request from start to end.
        for name, start, end in chromium.evaluate(
                "performance.getEntriesByType('resource').map(function (e) {"
                " return [e.name.split('/').pop(), e.startTime, e.responseEnd]; })"):
            print("  %-14s fetched from %6.1f to %6.1f ms" % (name, start, end))
    finally:
        chromium.close()
        server.close()
    print("median of %d runs, cache disabled: %.1f ms" % (runs, statistics.median(times)))


if __name__ == "__main__":
    main()
