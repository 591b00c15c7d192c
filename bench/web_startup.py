#!/usr/bin/python3
# web_startup.py: the page's start-up against bench/empty_page.html in headless Chromium,
# alternately: from navigation start to the window ready (the game: its 31 controls in the
# window; the empty page: its empty window, once the eight files are fetched and the game's
# WebAssembly module is instantiated) and to the first frame drawn after that, with the memory
# the page holds then (JavaScript heap and WebAssembly memory). Cache and service worker off:
# every run is a first visit. Prints the sizes of the page's own files (raw and gzipped) first,
# then the medians and ratios, and where the time of one more load of the game went: when each
# file was fetched.
#
# Usage: bench/web_startup.py SITE_FOLDER [ROUNDS]   (the page, the game's files and
# empty_page.html in one folder, as bench/startup.sh puts them)
import gzip
import os
import statistics
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e",
                                "web"))
import browser  # noqa: E402

# Stamps the moment the window is ready and the end of the next frame, from the page's own
# clock, and keeps the WebAssembly memory that the page instantiates.
PROBE = """
(function () {
  var instantiate = WebAssembly.instantiate, streaming = WebAssembly.instantiateStreaming;
  function keep(result) {
    var exports = (result.instance || result).exports;
    for (var name in exports)
      if (exports[name] instanceof WebAssembly.Memory) window.gribanolMemory = exports[name];
    window.gribanolInstantiated = performance.now();
    return result;
  }
  WebAssembly.instantiate = function () { return instantiate.apply(this, arguments).then(keep); };
  if (streaming)
    WebAssembly.instantiateStreaming = function () {
      return streaming.apply(this, arguments).then(keep);
    };
  new MutationObserver(function (changes, observer) {
    var client = document.querySelector('.gb-client');
    if (client && (client.childElementCount === 31 || client.hasAttribute('data-empty'))) {
      window.gribanolReady = performance.now();
      observer.disconnect();
      requestAnimationFrame(function () {
        setTimeout(function () { window.gribanolFrame = performance.now(); }, 0);
      });
    }
  }).observe(document, { childList: true, subtree: true });
})();
"""


def run(chromium, url):
    chromium.navigate("about:blank")
    chromium.navigate(url)
    end = time.monotonic() + 30
    while time.monotonic() < end:
        time.sleep(0.01)
        got = chromium.evaluate("window.gribanolFrame === undefined ? null : [window.gribanolReady,"
                                " window.gribanolFrame, window.gribanolMemory ?"
                                " window.gribanolMemory.buffer.byteLength : 0]")
        if got is not None:
            metrics = {m["name"]: m["value"]
                       for m in chromium.call("Performance.getMetrics")["metrics"]}
            return got[0], got[1], got[2] + metrics["JSHeapUsedSize"]
    sys.exit("%s: the window did not become ready" % url)


def main():
    site = sys.argv[1]
    rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 17
    for name in ("index.html", "gribanol.js", "gribanol.wasm"):
        with open(os.path.join(site, name), "rb") as f:
            data = f.read()
        print("  %-22s %8d bytes, %7d gzipped" % (name, len(data), len(gzip.compress(data, 9))))
    server = browser.Server(site)
    chromium = browser.Chromium()
    pages = {"game": "index.html", "empty": "empty_page.html"}
    samples = {name: [] for name in pages}
    try:
        chromium.call("Page.addScriptToEvaluateOnNewDocument", source=PROBE)
        chromium.call("Network.enable")
        chromium.call("Network.setCacheDisabled", cacheDisabled=True)
        chromium.call("Network.setBypassServiceWorker", bypass=True)
        chromium.call("Performance.enable")
        order = list(pages)
        run(chromium, server.url + pages["game"])  # a warm-up, not counted
        for r in range(rounds):
            for name in (order if r % 2 == 0 else order[::-1]):
                samples[name].append(run(chromium, server.url + pages[name]))
        # Where a load's time goes: each file's request from its start to its end.
        run(chromium, server.url + pages["game"])
        fetched = chromium.evaluate(
            "performance.getEntriesByType('resource').map(function (e) {"
            " return [e.name.split('/').pop(), e.startTime, e.responseEnd]; })")
    finally:
        chromium.close()
        server.close()
    med = {}
    for name in pages:
        med[name] = [statistics.median(s[i] for s in samples[name]) for i in range(3)]
        print("  %-22s ready %7.1f ms  frame %7.1f ms  memory %6.1f MiB" %
              (name, med[name][0], med[name][1], med[name][2] / 1048576))
    g, e = med["game"], med["empty"]
    print("  game / empty: ready %.3f, frame %.3f, memory %.3f" %
          (g[0] / e[0], g[1] / e[1], g[2] / e[2]))
    print("  one more load of the game:")
    for name, start, end in fetched:
        print("    %-20s fetched from %6.1f to %6.1f ms" % (name, start, end))


if __name__ == "__main__":
    main()
