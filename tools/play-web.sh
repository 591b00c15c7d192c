#!/usr/bin/env bash
# Builds the game's web page (the preset "web-play", build/web-play) with the sample dictionary
# and pictures beside it, and serves it on 127.0.0.1 until Ctrl+C; open the address it prints
# in a web browser. With --zip, makes build/web-play/packages/gribanol-<version>-web.zip instead
# (CPack), for any static web host.
# Port: GRIBANOL_WEB_PORT, else 8000, else a free one.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

bash "$root/tools/build-web.sh" web-play
cd "$root"
if [ "${1:-}" = "--zip" ]; then
  cpack --preset web-play
  exit 0
fi
site="$root/build/web-play/site"
rm -rf "$site"
cmake --install build/web-play --prefix "$site"
exec python3 - "$site" "${GRIBANOL_WEB_PORT:-8000}" <<'PY'
import functools, http.server, sys

folder, port = sys.argv[1], int(sys.argv[2])


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript",
                      ".webmanifest": "application/manifest+json"}


handler = functools.partial(Handler, directory=folder)
try:
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)
except OSError:
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
print("Gribanol: open http://127.0.0.1:%d/ in a web browser (Ctrl+C stops the server)"
      % server.server_address[1], flush=True)
try:
    server.serve_forever()
except KeyboardInterrupt:
    pass
PY
