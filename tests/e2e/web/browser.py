# browser.py: a headless Chromium driven through the DevTools protocol, and a local web server.
#
# The server serves a folder on 127.0.0.1 at a free port; Chromium runs with a profile of its
# own, in its own process group, and both end with close(), even after a failure.
import base64
import functools
import http.server
import json
import os
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import threading
import time

import websocket  # python3-websocket

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))),
                                "support"))
import pictures  # noqa: E402


class Server:
    """A static web server for one folder, in a thread of this process. A request for one of the
    names in `broken` gets no answer: the connection is cut, a network error to the page.
    `behave` maps a name to how the server misbehaves when it is asked for (MISBEHAVIOURS); it
    and `headers` (sent with every file) may be changed while the server runs."""

    def __init__(self, folder, broken=()):
        handler = functools.partial(Quiet, directory=folder)
        Quiet.behave = {name: "cut" for name in broken}
        Quiet.extra = {}
        Quiet.stopping = threading.Event()
        self.behave, self.headers = Quiet.behave, Quiet.extra
        self.asked = Quiet.asked = []  # the paths asked for, in order
        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self.httpd.daemon_threads = True
        self.url = "http://127.0.0.1:%d/" % self.httpd.server_address[1]
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()

    def close(self):
        Quiet.stopping.set()  # ends the answers that stall
        self.httpd.shutdown()
        self.httpd.server_close()


# What a misbehaving server does with a request: cut the connection at once; answer 500 or 404; say
# nothing, ever; send the file a byte a second; send half the file of a Content-Length that
# says all of it and keep the connection open; send half of it and close the connection; send
# bytes that are not the file; or wait `delay` seconds, then answer well.
MISBEHAVIOURS = ("cut", "error", "missing", "silent", "trickle", "short", "short_closed", "garbage", "delay")


class Quiet(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript",
                      ".webmanifest": "application/manifest+json"}

    behave = {}
    extra = {}  # headers sent with every file
    asked = []
    stopping = threading.Event()
    delay = 1.5

    def end_headers(self):
        for k, v in self.extra.items():
            self.send_header(k, v)
        super().end_headers()

    def do_GET(self):
        self.asked.append(self.path)
        name = self.path.lstrip("/").split("?")[0]
        how = self.behave.get(name)
        if how is None:
            return super().do_GET()
        if how == "delay":
            self.stopping.wait(self.delay)
            return super().do_GET()
        if how == "cut":
            self.close_connection = True
            self.connection.shutdown(socket.SHUT_RDWR)
            return
        if how in ("error", "missing"):
            return self.send_error(500 if how == "error" else 404)
        if how == "silent":
            self.stopping.wait()
            return
        path = self.translate_path(self.path)
        with open(path, "rb") as f:
            body = f.read()
        if how == "garbage":
            body = bytes(len(body))
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        if how == "trickle":
            for i in range(len(body)):
                self.wfile.write(body[i:i + 1])
                self.wfile.flush()
                if self.stopping.wait(1):
                    return
        elif how in ("short", "short_closed"):
            self.wfile.write(body[:len(body) // 2])
            self.wfile.flush()
            if how == "short":
                self.stopping.wait()
            else:
                self.close_connection = True
                self.connection.shutdown(socket.SHUT_RDWR)
        else:
            self.wfile.write(body)

    def log_message(self, *args):
        pass


class Chromium:
    """One headless Chromium and one page of it, spoken to through the DevTools protocol."""

    def __init__(self, executable="/usr/bin/chromium", width=800, height=600):
        self.profile = tempfile.mkdtemp(prefix="gribanol-chromium-")
        args = [executable, "--headless=new", "--remote-debugging-port=0",
                "--user-data-dir=" + self.profile, "--no-first-run", "--no-default-browser-check",
                "--disable-gpu", "--disable-extensions", "--disable-background-networking",
                "--disable-sync", "--mute-audio", "--hide-scrollbars",
                "--font-render-hinting=none", "--window-size=%d,%d" % (width, height),
                "about:blank"]
        if os.geteuid() == 0:
            args.insert(1, "--no-sandbox")  # Chromium refuses to run as root inside its sandbox
        self.proc = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                     start_new_session=True)
        self.ws = None
        self.next_id = 0
        self.events = []
        port_file = os.path.join(self.profile, "DevToolsActivePort")
        end = time.monotonic() + 60
        while not (os.path.exists(port_file) and open(port_file).read().count("\n") >= 1):
            if time.monotonic() > end or self.proc.poll() is not None:
                raise RuntimeError("Chromium did not open its DevTools port")
            time.sleep(0.1)
        port = open(port_file).read().split("\n")[0]
        browser = websocket.create_connection("ws://127.0.0.1:%s%s" % (
            port, open(port_file).read().split("\n")[1]), timeout=60)
        self.ws = browser
        target = self.call("Target.createTarget", url="about:blank")["targetId"]
        session = self.call("Target.attachToTarget", targetId=target, flatten=True)["sessionId"]
        self.session = session
        for domain in ("Page", "Runtime", "Accessibility"):
            self.call(domain + ".enable")

    def call(self, method, session=None, **params):
        """Calls a method of the page, or of the target attached as `session` ("" for the
        browser itself)."""
        self.next_id += 1
        message = {"id": self.next_id, "method": method, "params": params}
        session = getattr(self, "session", None) if session is None else session
        if session:
            message["sessionId"] = session
        self.ws.send(json.dumps(message))
        while True:
            reply = json.loads(self.ws.recv())
            if reply.get("id") == self.next_id:
                if "error" in reply:
                    raise RuntimeError("%s: %s" % (method, reply["error"]))
                return reply.get("result", {})
            if "method" in reply:
                self.events.append(reply)

    def evaluate(self, expression):
        """The value of a JavaScript expression in the page (awaited when it is a promise)."""
        r = self.call("Runtime.evaluate", expression=expression, returnByValue=True,
                      awaitPromise=True)
        if "exceptionDetails" in r:
            raise RuntimeError("%s: %s" % (expression, r["exceptionDetails"]))
        return r["result"].get("value")

    def navigate(self, url):
        self.call("Page.navigate", url=url)

    def set_scale(self, width, height, scale):
        self.call("Emulation.setDeviceMetricsOverride", width=width, height=height,
                  deviceScaleFactor=scale, mobile=False)

    def emulate_phone(self, width, height, scale):
        """A phone's screen of width x height CSS pixels, `scale` device pixels to each, and a
        touch screen instead of a mouse."""
        self.call("Emulation.setDeviceMetricsOverride", width=width, height=height,
                  deviceScaleFactor=scale, mobile=True)
        self.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)

    def tap(self, x, y, hold=0.0):
        """A finger on the screen at x, y (CSS pixels of the page), lifted after `hold` s."""
        self.call("Input.dispatchTouchEvent", type="touchStart", touchPoints=[dict(x=x, y=y)])
        if hold:
            time.sleep(hold)
        self.call("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])

    def set_offline(self, offline):
        """Cuts the network off, or gives it back, for the page and for its service workers
        (each a target of its own, which the page's emulation does not reach)."""
        conditions = dict(offline=offline, latency=0, downloadThroughput=-1, uploadThroughput=-1)
        self.call("Network.enable")
        self.call("Network.emulateNetworkConditions", **conditions)
        # One session to each worker: the conditions set through a session stay with it.
        sessions = self.__dict__.setdefault("worker_sessions", {})
        for t in self.call("Target.getTargets", session="")["targetInfos"]:
            if t["type"] == "service_worker":
                if t["targetId"] not in sessions:
                    sessions[t["targetId"]] = self.call(
                        "Target.attachToTarget", session="", targetId=t["targetId"],
                        flatten=True)["sessionId"]
                    self.call("Network.enable", session=sessions[t["targetId"]])
                self.call("Network.emulateNetworkConditions", session=sessions[t["targetId"]],
                          **conditions)

    def click(self, x, y):
        for kind in ("mouseMoved", "mousePressed", "mouseReleased"):
            self.call("Input.dispatchMouseEvent", type=kind, x=x, y=y, button="left",
                      clickCount=1 if kind != "mouseMoved" else 0)

    KEYS = {"Tab": (9, "Tab", ""), "Enter": (13, "Enter", "\r"), "Escape": (27, "Escape", ""),
            " ": (32, "Space", " "), "a": (65, "KeyA", "a"), "ArrowRight": (39, "ArrowRight", ""),
            "ArrowLeft": (37, "ArrowLeft", ""), "ArrowUp": (38, "ArrowUp", ""),
            "ArrowDown": (40, "ArrowDown", ""), "Home": (36, "Home", ""), "End": (35, "End", ""),
            "PageDown": (34, "PageDown", ""), "Backspace": (8, "Backspace", "")}

    def key(self, name, shift=False):
        code, physical, text = self.KEYS[name]
        common = dict(key=name, code=physical, windowsVirtualKeyCode=code,
                      nativeVirtualKeyCode=code, modifiers=8 if shift else 0)
        self.call("Input.dispatchKeyEvent", type="keyDown" if text else "rawKeyDown",
                  text=text, **common)
        self.call("Input.dispatchKeyEvent", type="keyUp", **common)

    def screenshot(self, path, clip=None):
        """Saves the page, or the CSS-pixel rectangle clip = (x, y, width, height) of it, as PNG;
        returns (width, height, pixel(x, y) -> (r, g, b)) in device pixels."""
        params = {"format": "png"}
        if clip:
            params["clip"] = dict(zip(("x", "y", "width", "height"), clip), scale=1)
        data = base64.b64decode(self.call("Page.captureScreenshot", **params)["data"])
        with open(path, "wb") as f:
            f.write(data)
        shot = pictures.read_png(data)
        return shot.width, shot.height, shot

    def close(self):
        try:
            if self.ws:
                self.ws.close()
        except Exception:
            pass
        if self.proc.poll() is None:
            os.killpg(self.proc.pid, signal.SIGTERM)
            try:
                self.proc.wait(timeout=10)
            except subprocess.TimeoutExpired:
                os.killpg(self.proc.pid, signal.SIGKILL)
                self.proc.wait()
        shutil.rmtree(self.profile, ignore_errors=True)

