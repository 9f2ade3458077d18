#!/usr/bin/env python3
"""The browser build's figures beside the desktop build's (not a test: nothing is asserted).

    tests/web/web_figures.py [--web build-web] [--native build/gritline] [--runs 3]

Download size (raw and gzip -9), time to the first frame in Chromium, the frame times of a
six-car race on SwiftShader at 960x540 (window.gritlineStats, sampled once a second), and the
CPU time of the demo race under node against the native command."""
import argparse
import gzip
import json
import os
import resource
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import web_checks as w  # noqa: E402

ROOT = w.ROOT


def sizes(opts):
    total_raw = total_gz = 0
    for name in ["gritline.wasm", "gritline.data", "gritline.js", "index.html", "sw.js",
                 "manifest.webmanifest", "icon-192.png", "icon-512.png"]:
        data = open(os.path.join(opts.web, name), "rb").read()
        gz = len(gzip.compress(data, 9))
        total_raw += len(data)
        total_gz += gz
        print(f"  {name:22} {len(data) / 1e6:7.2f} MB  gzip {gz / 1e6:6.2f} MB")
    print(f"  {'page in all':22} {total_raw / 1e6:7.2f} MB  gzip {total_gz / 1e6:6.2f} MB")
    with tempfile.TemporaryDirectory() as t:
        stripped = os.path.join(t, "gritline")
        subprocess.run(["strip", "-o", stripped, opts.native], check=True)
        exe = open(stripped, "rb").read()
        tar = subprocess.run(["tar", "-C", ROOT, "-czf", "-", "assets"], capture_output=True).stdout
        print(f"  desktop: gritline stripped {len(exe) / 1e6:.2f} MB (gzip "
              f"{len(gzip.compress(exe, 9)) / 1e6:.2f} MB), assets tar.gz {len(tar) / 1e6:.2f} MB")


def cpu(cmd):
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    return (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)


def demo_cpu(opts):
    node = ["node", *w.NODE_FLAGS, os.path.join(opts.web, "gritline_node.js")]
    rows = {}
    for label, cmd in [("native", [opts.native]), ("node", node)]:
        full, start = [], []
        for _ in range(opts.runs):
            with tempfile.TemporaryDirectory() as d:
                full.append(cpu(cmd + ["--demo", "--seed", "1", "--assets",
                                       os.path.join(ROOT, "assets"), "--data-dir", d]))
            with tempfile.TemporaryDirectory() as d:
                start.append(cpu(cmd + ["--headless", "--scene", "DirtCircuit", "--seconds", "0",
                                        "--assets", os.path.join(ROOT, "assets"), "--data-dir", d]))
        rows[label] = (statistics.median(full), statistics.median(start))
        print(f"  {label:6} demo race CPU {rows[label][0]:.2f} s (of it start-up and load "
              f"{rows[label][1]:.2f} s)")
    n, b = rows["node"], rows["native"]
    print(f"  node / native: {n[0] / b[0]:.2f}x in all, {(n[0] - n[1]) / max(1e-3, b[0] - b[1]):.2f}x "
          "for the race itself")


def browser(opts):
    http_port, driver_port = w.free_port(), w.free_port()
    server = subprocess.Popen([sys.executable, os.path.join(ROOT, "scripts", "serve_web.py"),
                               opts.web, str(http_port), "-q"], stdout=subprocess.DEVNULL)
    driver = subprocess.Popen(["chromedriver", f"--port={driver_port}"],
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(1)
    try:
        firsts, game_ms = [], []
        for i in range(opts.runs):
            with tempfile.TemporaryDirectory() as profile:
                d = w.WebDriver(driver_port)
                # Headless Chromium's window holds 143 px of frame: this gives a 960x540 page.
                d.start(profile, "960,683")
                page = w.Page(d)
                start = time.time()
                d.call("POST", "/url", {"url": f"http://127.0.0.1:{http_port}/index.html?"
                                               "scene=DirtCircuit&autopilot=Hard&seed=1"})
                at = page.wait_for('"ev":"first_frame"', 120)
                firsts.append(time.time() - start)
                game_ms.append(json.loads(page.lines[at])["ms"])
                if i == opts.runs - 1:
                    size = d.run("const c = document.getElementById('canvas'); return [c.width, c.height];")
                    time.sleep(10)  # the race under way, the 3D scale settled
                    samples = []
                    for _ in range(20):
                        time.sleep(1)
                        samples.append(d.run("return window.gritlineStats;"))
                    med = statistics.median(s["medianMs"] for s in samples)
                    p95 = statistics.median(s["p95Ms"] for s in samples)
                    work = statistics.median(s["workMedianMs"] for s in samples)
                    fps = statistics.median(s["frames"] for s in samples)
                    scale = statistics.median(s["scale3d"] for s in samples)
                    print(f"  six-car race, canvas {size[0]}x{size[1]}, SwiftShader: median frame "
                          f"{med:.1f} ms, p95 {p95:.1f} ms, {fps} frames a second, 3D scale "
                          f"{scale:.2f}, main-thread work per frame (game and draw calls) {work:.1f} ms")
                d.quit()
        print(f"  first frame: {statistics.median(firsts):.2f} s from asking for the page "
              f"(runs {', '.join(f'{f:.2f}' for f in firsts)}); the game's own start-up to its first "
              f"frame {statistics.median(game_ms):.0f} ms")
    finally:
        driver.terminate()
        server.terminate()


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--web", default=os.path.join(ROOT, "build-web"))
    p.add_argument("--native", default=os.path.join(ROOT, "build", "gritline"))
    p.add_argument("--runs", type=int, default=3)
    opts = p.parse_args()
    print("Download size:")
    sizes(opts)
    print("Demo race CPU time:")
    demo_cpu(opts)
    print("Chromium:")
    browser(opts)


if __name__ == "__main__":
    main()
