#!/usr/bin/env python3
"""The browser build's checks, run by scripts/test after scripts/web has built build-web/.

    tests/web/web_checks.py node     the node build of the headless runner plays the start-up
                                     chain and a race to "RACE COMPLETED", as the native one does
    tests/web/web_checks.py browser  Chromium through chromedriver: the page loads, has a WebGL2
                                     context, draws a race frame that is not blank, a held tap
                                     on the touch pedal moves the car, the store survives a reload
    options: --web DIR (build-web) --native BIN (build/gritline) --shots DIR (none)

Native and web transcripts may part by floating point after a while of racing, so the node
check compares what matters (scenes, race states, the finish text) rather than positions."""
import argparse
import base64
import json
import os
import shutil
import socket
import struct
import subprocess
import sys
import tempfile
import time
import urllib.request
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
NODE_FLAGS = ["--no-experimental-fetch"]  # emscripten 3.1.6 would fetch() its wasm in node 18+
LAUNCH_RACE = os.path.join(ROOT, "tests", "fixtures", "web_launch_race.input.jsonl")


def fail(msg):
    print(f"web checks: FAILED: {msg}", flush=True)
    sys.exit(1)


def what_matters(transcript):
    scenes, states, finished = [], [], []
    with open(transcript) as f:
        for line in f:
            e = json.loads(line)
            if e["ev"] == "scene":
                scenes.append(e["name"])
            elif e["ev"] == "race":
                states.append(e["state"])
            elif e["ev"] == "text" and e["value"] == "RACE COMPLETED":
                finished.append(e["path"])
    return {"scenes": scenes, "race states": states, "finish texts": finished}


def headless(cmd, data, transcript):
    args = cmd + ["--headless", "--seed", "1", "--seconds", "95", "--autopilot", "Hard",
                  "--assets", os.path.join(ROOT, "assets"), "--data-dir", data,
                  "--input", LAUNCH_RACE, "--transcript", transcript]
    started = time.process_time()
    run = subprocess.run(args, capture_output=True, text=True)
    if run.returncode != 0:
        fail(f"{' '.join(args)} exited {run.returncode}:\n{run.stderr[-2000:]}")
    return what_matters(transcript)


def check_node(opts):
    work = tempfile.mkdtemp(prefix="gritline-web-node-")
    try:
        node = headless(["node", *NODE_FLAGS, os.path.join(opts.web, "gritline_node.js")],
                        os.path.join(work, "node"), os.path.join(work, "node.jsonl"))
        want = ["SplashScreen", "AdsInitialization", "IntroCutScene", "LoadingScreen", "MainMenu",
                "DirtCircuit"]
        if node["scenes"] != want:
            fail(f"node: scenes {node['scenes']}, expected {want}")
        if not node["finish texts"] or "Complete" not in node["race states"]:
            fail(f"node: the race did not end with RACE COMPLETED: {node}")
        if os.path.exists(opts.native):
            native = headless([opts.native], os.path.join(work, "native"),
                              os.path.join(work, "native.jsonl"))
            if native != node:
                fail(f"node and native runs differ:\n native {native}\n node   {node}")
        print(f"web checks: node: start-up chain and a race to RACE COMPLETED ({node['scenes']})")
    finally:
        shutil.rmtree(work, ignore_errors=True)


# --- the browser --------------------------------------------------------------------------------

def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class WebDriver:
    """The few W3C WebDriver calls the smoke test needs, over plain HTTP."""

    def __init__(self, port):
        self.base = f"http://127.0.0.1:{port}"
        self.session = None

    def call(self, method, path, body=None):
        url = self.base + (f"/session/{self.session}" if self.session else "") + path
        data = json.dumps(body).encode() if body is not None else None
        req = urllib.request.Request(url, data=data, method=method,
                                     headers={"Content-Type": "application/json"})
        try:
            with urllib.request.urlopen(req, timeout=120) as r:
                return json.loads(r.read())["value"]
        except urllib.error.HTTPError as e:
            fail(f"webdriver {method} {path}: {e.read()[:500]}")

    def start(self, profile, size):
        caps = {"capabilities": {"alwaysMatch": {
            "browserName": "chrome",
            "goog:loggingPrefs": {"browser": "ALL"},
            "goog:chromeOptions": {"binary": shutil.which("chromium") or "/usr/bin/chromium",
                                   "args": ["--headless=new", "--no-sandbox",
                                            "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
                                            "--ignore-gpu-blocklist", f"--window-size={size}",
                                            "--autoplay-policy=no-user-gesture-required",
                                            f"--user-data-dir={profile}"]}}}}
        self.session = self.call("POST", "/session", caps)["sessionId"]

    def run(self, script, *args):
        return self.call("POST", "/execute/sync", {"script": script, "args": list(args)})

    def run_async(self, script, *args):
        return self.call("POST", "/execute/async", {"script": script, "args": list(args)})

    def logs(self):
        return [e["message"] for e in self.call("POST", "/se/log", {"type": "browser"})]

    def screenshot(self):
        return base64.b64decode(self.call("GET", "/screenshot"))

    def hold_touch(self, x, y, ms):
        self.call("POST", "/actions", {"actions": [{
            "type": "pointer", "id": "finger", "parameters": {"pointerType": "touch"},
            "actions": [{"type": "pointerMove", "x": int(x), "y": int(y)},
                        {"type": "pointerDown", "button": 0}, {"type": "pause", "duration": ms},
                        {"type": "pointerUp", "button": 0}]}]})

    def quit(self):
        if self.session:
            self.call("DELETE", "")


def png_pixels(png):
    """(width, height, rows of RGB(A) bytes) of a PNG without an image library."""
    pos, idat, width = 8, b"", 0
    while pos < len(png):
        n, kind = struct.unpack(">I4s", png[pos:pos + 8])
        data = png[pos + 8:pos + 8 + n]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", data[:10])
            channels = {2: 3, 6: 4}[colour]
        elif kind == b"IDAT":
            idat += data
        pos += 12 + n
    raw, stride, rows, prev = zlib.decompress(idat), width * channels, [], bytearray(width * channels)
    for y in range(height):
        f, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b, c = prev[i], prev[i - channels] if i >= channels else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        prev = line
    return width, height, channels, rows


def colours(png):
    w, h, ch, rows = png_pixels(png)
    seen = set()
    for y in range(0, h, 4):
        for x in range(0, w, 4):
            seen.add(rows[y][x * ch:x * ch + 3])
    return len(seen)


class Page:
    def __init__(self, driver):
        self.d = driver
        self.lines = []

    def read(self):
        # chromedriver hands a console line as "URL LINE:COLUMN MESSAGE", a string quoted as JSON.
        for entry in self.d.logs():
            parts = entry.split(" ", 2)
            msg = parts[2] if len(parts) == 3 else entry
            if msg.startswith('"'):
                try:
                    msg = json.loads(msg)
                except ValueError:
                    pass
            self.lines.append(msg)

    def wait_for(self, text, seconds, after=0):
        end = time.time() + seconds
        while time.time() < end:
            self.read()
            for i, line in enumerate(self.lines[after:]):
                if text in line:
                    return after + i
            time.sleep(0.25)
        fail(f"the page never wrote {text!r}; its console:\n" + "\n".join(self.lines[-40:]))

    def query(self, path):
        return json.loads(self.d.run(
            "return Module.ccall('gritline_query', 'string', ['string'], [arguments[0]]);", path))


def check_browser(opts):
    work = tempfile.mkdtemp(prefix="gritline-web-browser-")
    http_port, driver_port = free_port(), free_port()
    server = subprocess.Popen([sys.executable, os.path.join(ROOT, "scripts", "serve_web.py"),
                               opts.web, str(http_port), "-q"], stdout=subprocess.DEVNULL)
    chromedriver = subprocess.Popen(["chromedriver", f"--port={driver_port}"],
                                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    d = WebDriver(driver_port)
    shots = opts.shots
    if shots:
        os.makedirs(shots, exist_ok=True)
    try:
        for _ in range(100):
            try:
                urllib.request.urlopen(f"http://127.0.0.1:{driver_port}/status", timeout=1)
                urllib.request.urlopen(f"http://127.0.0.1:{http_port}/index.html", timeout=1)
                break
            except OSError:
                time.sleep(0.1)
        d.start(os.path.join(work, "profile"), "960,540")
        page = Page(d)
        url = f"http://127.0.0.1:{http_port}/index.html?scene=DirtCircuit&seed=1"
        loaded = time.time()
        d.call("POST", "/url", {"url": url})
        page.wait_for('"ev":"first_frame"', 120)
        print(f"web checks: browser: first frame {time.time() - loaded:.1f} s after the page was asked for")
        if not d.run("return typeof GLctx !== 'undefined' && GLctx instanceof WebGL2RenderingContext;"):
            fail("the page has no WebGL2 context")
        page.wait_for('"state":"Racing"', 60)
        time.sleep(1.0)
        shot = d.screenshot()
        if shots:
            open(os.path.join(shots, "race.png"), "wb").write(shot)
        n = colours(shot)
        if n < 200:
            fail(f"the race frame is (nearly) blank: {n} colours")
        # A held tap on the touch pedal once the countdown is over: the car leaves the grid.
        page.wait_for('"value":"GO!"', 60)
        # Headless Chromium is no touch screen: the pedals show once a finger has touched it.
        scale = d.run("const c = document.getElementById('canvas');"
                      "return c.getBoundingClientRect().width / c.width;")
        d.hold_touch(d.run("return window.innerWidth / 2;"), d.run("return window.innerHeight / 3;"), 100)
        time.sleep(0.3)
        gas = page.query("Canvas/RacingPanel/TouchControls/Gas")
        car = page.query("Rover")
        if not gas.get("found") or not gas.get("active") or "rect" not in gas or not car.get("found"):
            fail(f"no touch pedal or player car on screen: {gas} {car}")
        scale = d.run("const c = document.getElementById('canvas');"
                      "return c.getBoundingClientRect().width / c.width;")
        x, y, w, h = gas["rect"]
        d.hold_touch((x + w / 2) * scale, (y + h / 2) * scale, 2500)
        moved = page.query("Rover")
        dist = sum((a - b) ** 2 for a, b in zip(car["position"], moved["position"])) ** 0.5
        if shots:
            open(os.path.join(shots, "after-pedal.png"), "wb").write(d.screenshot())
        if dist < 2.0:
            fail(f"a held tap on the touch pedal moved the car {dist:.2f} m")
        print(f"web checks: browser: WebGL2, a race frame of {n} colours, the pedal moved the car {dist:.1f} m")
        # The page losing the focus is the desktop's focus loss; the back gesture is the back key.
        mark = len(page.lines)
        d.run("window.dispatchEvent(new FocusEvent('blur'));")
        page.wait_for('"ev":"focus","value":false', 10, after=mark)
        page.wait_for('"path":"Canvas/PausedPanel","value":true', 10, after=mark)
        d.run("window.dispatchEvent(new FocusEvent('focus'));")
        page.wait_for('"ev":"focus","value":true', 10, after=mark)
        mark = len(page.lines)
        d.run("history.back();")
        page.wait_for('"path":"Canvas/PausedPanel","value":false', 10, after=mark)
        print("web checks: browser: losing the focus pauses the race, the back gesture resumes it")
        # The store: the first race stored the steering mode; after a reload it is read back,
        # so it is not stored again.
        mark = len(page.lines)
        d.call("POST", "/url", {"url": url})
        page.wait_for('"ev":"first_frame"', 120, after=mark)
        time.sleep(1.0)
        page.read()
        again = [l for l in page.lines[mark:] if '"key":"MobileControlType"' in l]
        stored = d.run("return FS.analyzePath('/data/prefs.db').exists;")
        if again or not stored:
            fail(f"the store did not survive the reload (stored again: {again}, file: {stored})")
        print("web checks: browser: the store survived a reload")
        # A store the browser kept broken is moved aside, said once, and the game plays on.
        # (The running game's own commits would write its cached pages back over the damage,
        # so this page stops syncing once the broken file is in the browser's storage.)
        d.run_async("Module.gritlineSync = () => {};"
                    "for (const f of ['-wal', '-shm']) try { FS.unlink('/data/prefs.db' + f); } catch (e) {}"
                    "FS.writeFile('/data/prefs.db', 'not a database '.repeat(300));"
                    "FS.syncfs(false, () => arguments[arguments.length - 1](true));")
        mark = len(page.lines)
        d.call("POST", "/url", {"url": url})
        page.wait_for('"ev":"first_frame"', 120, after=mark)
        time.sleep(1.0)
        page.read()
        aside = [l for l in page.lines[mark:] if "moved aside" in l]
        if len(aside) != 1:
            fail(f"a corrupt store was not moved aside once: {aside}\n" +
                 "\n".join(l for l in page.lines[mark:] if '"ev":"text"' not in l)[:3000])
        # A store the browser dropped (storage pressure, cleared site data) is said once.
        d.run("indexedDB.deleteDatabase('/data');")
        mark = len(page.lines)
        d.call("POST", "/url", {"url": url})
        page.wait_for('"ev":"first_frame"', 120, after=mark)
        page.read()
        gone = [l for l in page.lines[mark:] if "saved progress in this browser is gone" in l]
        if len(gone) != 1:
            fail(f"a dropped store was not said once: {gone}")
        print("web checks: browser: a corrupt store was moved aside, a dropped one was told")
        # Installed from a link: the service worker keeps the game, so it starts with no server.
        if not d.run_async("navigator.serviceWorker.ready.then(() => arguments[arguments.length - 1]("
                           "!!navigator.serviceWorker.controller));"):
            fail("the page is not under its service worker")
        manifest = d.run("return fetch('manifest.webmanifest').then(r => r.json());")
        if manifest.get("display") != "fullscreen" or manifest.get("orientation") != "landscape":
            fail(f"the manifest does not ask for full screen in landscape: {manifest}")
        server.terminate()
        server.wait()
        mark = len(page.lines)
        d.call("POST", "/url", {"url": url})
        page.wait_for('"ev":"first_frame"', 120, after=mark)
        print("web checks: browser: the game starts offline from its service worker")
        stats = d.run("return window.gritlineStats;")
        print(f"web checks: browser: gritlineStats {json.dumps(stats)}")
    finally:
        try:
            d.quit()
        finally:
            chromedriver.terminate()
            server.terminate()
            chromedriver.wait()
            server.wait()
            shutil.rmtree(work, ignore_errors=True)


def main():
    p = argparse.ArgumentParser()
    p.add_argument("what", choices=["node", "browser"])
    p.add_argument("--web", default=os.path.join(ROOT, "build-web"))
    p.add_argument("--native", default=os.path.join(ROOT, "build", "gritline"))
    p.add_argument("--shots")
    opts = p.parse_args()
    {"node": check_node, "browser": check_browser}[opts.what](opts)


if __name__ == "__main__":
    main()
