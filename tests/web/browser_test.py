#!/usr/bin/python3
"""Plays the browser build in a real headless Chromium.

Serves the built site on 127.0.0.1, opens it in Chromium and drives it over
the DevTools protocol, the way a player's browser would run it:
  - the title picture on the canvas is, pixel for pixel, the native game's
    headless screenshot of the same frame with the overlay over it, in the
    browser's language, and ?lang= picks the other language;
  - two presses of the Down key, sent as key events, move the title cursor
    to row 2, taps let go before the next frame still count, and a key held
    when the page loses the focus lets go;
  - a standard-layout gamepad steers with its d-pad and stick and keeps the
    keyboard out while it answers;
  - the picture is scaled by whole multiples, unsmoothed, and in a page
    too small for it shrunk smoothly to fit;
  - out of sight the page stands still, and back it does not race;
  - over 5 s the frames keep the game's own pace (58.8 a second within 2 %,
    none closer than 17 ms on the game's clock), and the median frame cost
    stays under 4 ms;
  - a best score saved by the page is still there after a reload;
  - P pauses a game and resumes it, and so does losing the focus;
  - a settings file in the browser's storage binds the keys after a reload;
  - the help line follows ?lang=;
  - after the idle time on the title a demo plays, and a key ends it
    without the title taking that key;
  - loaded in a small page the picture is inside it and above the help bar;
  - on a phone, upright and turned, the touch controls stand around the
    picture without covering it, play a game from the title through the
    keys' own path, take two fingers at once and go away when a key is used;
  - the web app manifest is valid and its icons are in the site; the
    service worker keeps the site and the game starts with the server
    stopped;
  - a missing data file is named on the page as the native game names it;
  - the sound waits for the first key, then the AudioContext runs and the
    page's worklet plays the game's samples (a ScriptProcessor where
    worklets are missing); M mutes and unmutes, and ?mute=1 plays silence.

usage: browser_test.py SITE_DIR NATIVE_POMUTE [--keep DIR]
Exits 77 (skipped) when chromium or python3-websocket is missing.
"""
import argparse
import base64
import functools
import http.server
import json
import os
import re
import shutil
import socketserver
import statistics
import subprocess
import sys
import tempfile
import threading
import time
import urllib.request

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from png_read import read_png_rgb  # noqa: E402  (shared with the window tests)

try:
    import websocket  # Debian's python3-websocket
except ImportError:
    print("SKIP: python3-websocket is not installed")
    sys.exit(77)

WIDTH, HEIGHT = 768, 512
FRAME_MS = 17
PACE = 1000 / FRAME_MS  # 58.8 frames a second


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def end_headers(self):
        # Every load fetches the files afresh, as a reload after a new build would.
        self.send_header("Cache-Control", "no-store")
        super().end_headers()


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True


class DevTools:
    """A small client of the DevTools protocol for one page."""

    def __init__(self, url):
        self.ws = websocket.create_connection(url, timeout=30, suppress_origin=True)
        self.next_id = 0
        self.console_errors = []

    def call(self, method, **params):
        self.next_id += 1
        ident = self.next_id
        self.ws.send(json.dumps({"id": ident, "method": method, "params": params}))
        while True:
            message = json.loads(self.ws.recv())
            if message.get("id") == ident:
                if "error" in message:
                    raise Failure(f"{method}: {message['error']}")
                return message.get("result", {})
            self.note_event(message)

    def note_event(self, message):
        method = message.get("method")
        if method == "Runtime.consoleAPICalled" and message["params"]["type"] == "error":
            text = " ".join(str(a.get("value", a.get("description", ""))) for a in message["params"]["args"])
            self.console_errors.append(text)
        elif method == "Runtime.exceptionThrown":
            details = message["params"]["exceptionDetails"]
            self.console_errors.append(details.get("exception", {}).get("description", details.get("text")))

    def evaluate(self, expression):
        result = self.call("Runtime.evaluate", expression=expression, returnByValue=True, awaitPromise=True)
        if "exceptionDetails" in result:
            raise Failure(f"page error in {expression!r}: {result['exceptionDetails']}")
        return result["result"].get("value")

    def key(self, code, key, vk, down):
        self.call("Input.dispatchKeyEvent", type="keyDown" if down else "keyUp", code=code, key=key,
                  windowsVirtualKeyCode=vk, nativeVirtualKeyCode=vk)

    def press(self, code, key, vk, hold=0.1, rest=0.1):
        self.key(code, key, vk, True)
        time.sleep(hold)
        self.key(code, key, vk, False)
        time.sleep(rest)


def state(page):
    return json.loads(page.evaluate("Module.UTF8ToString(Module._pomute_state_json())"))


def wait_for(what, test, seconds):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        value = test()
        if value:
            return value
        time.sleep(0.05)
    raise Failure(f"{what}: not within {seconds} s")


def game_running(page, frames=1):
    def test():
        ready = page.evaluate("typeof Module === 'object' && Module.pomuteReady === true")
        if not ready:
            problem = page.evaluate("(box => box && !box.hidden ? box.textContent : '')"
                                    "(document.getElementById('problem'))")
            if problem:
                raise Failure(f"the page reports: {problem}")
            return False
        s = state(page)
        return s if s and s["FrameCount"] >= frames else False
    return wait_for(f"the game running {frames} frames", test, 60)


CANVAS_PIXELS = """(() => {
  const canvas = document.getElementById('screen');
  const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
  let text = '';
  for (let i = 0; i < data.length; i += 4) text += String.fromCharCode(data[i], data[i + 1], data[i + 2]);
  return [canvas.width, canvas.height, btoa(text)];
})()"""


def page_language(page):
    """The language the page speaks without ?lang: the browser's."""
    return "en" if re.match(r"en([-_]|$)", page.evaluate("navigator.language || ''"), re.I) else "ja"


def check_title_picture(page, native, work, language=None, what="title frame"):
    """The canvas against the native game's headless screenshot of the title
    with the overlay over it, in the page's language."""
    language = language or page_language(page)
    reference = os.path.join(work, f"native-title-{language}.png")
    run = subprocess.run([native, "--headless", "--frames", "1", "--lang", language, "--screenshot-overlay",
                          reference], capture_output=True, text=True, timeout=60)
    check(run.returncode == 0, f"the native game failed: {run.stderr.strip()}")
    w, h, expected = read_png_rgb(reference)
    check((w, h) == (WIDTH, HEIGHT), f"the native screenshot is {w} x {h}")
    cw, ch, encoded = page.evaluate(CANVAS_PIXELS)
    check((cw, ch) == (WIDTH, HEIGHT), f"the canvas is {cw} x {ch}, not {WIDTH} x {HEIGHT}")
    shown = base64.b64decode(encoded)
    differing = [i // 3 for i in range(0, len(shown), 3) if shown[i:i + 3] != expected[i:i + 3]]
    if differing:
        x, y = differing[0] % WIDTH, differing[0] // WIDTH
        raise Failure(f"{len(differing)} canvas pixels differ from the native title frame, the first at "
                      f"({x}, {y}): {tuple(shown[differing[0] * 3:differing[0] * 3 + 3])} instead of "
                      f"{tuple(expected[differing[0] * 3:differing[0] * 3 + 3])}")
    print(f"ok: the canvas shows the native {what} exactly ({WIDTH} x {HEIGHT} pixels, {language})")


def check_language(page, native, work):
    """?lang= wins over the browser's language: the title's overlay in the
    other language, as the native game draws it with --lang."""
    other = "ja" if page_language(page) == "en" else "en"
    page.call("Page.navigate", url=page.url + "?lang=" + other)
    game_running(page, frames=2)
    check_title_picture(page, native, work, other, "title frame for ?lang=" + other)
    page.call("Page.navigate", url=page.url)
    game_running(page, frames=2)


def check_speed(page):
    """?speed=70 paces the page's frames 24 ms apart on the game clock."""
    page.call("Page.navigate", url=page.url + "?speed=70&demo-idle=0")
    game_running(page, frames=2)
    time.sleep(2.5)
    frames = json.loads(page.evaluate("Module.UTF8ToString(Module._pomute_frames_json(60))"))
    ticks = frames["Ticks"]
    gaps = [b - a for a, b in zip(ticks, ticks[1:])]
    page.call("Page.navigate", url=page.url)
    game_running(page, frames=2)
    check(len(gaps) >= 30, f"only {len(gaps) + 1} frames at ?speed=70")
    check(min(gaps) >= 24, f"at ?speed=70 two frames started {min(gaps)} ms apart on the game clock")
    check(statistics.median(gaps) <= 26, f"at ?speed=70 the median interval is {statistics.median(gaps)} ms, not about 24")
    print(f"ok: ?speed=70 starts the frames {min(gaps)} ms apart at least, {statistics.median(gaps)} ms in the median")


def check_down_presses(page):
    before = state(page)["Title"]["Cursor"]
    check(before == 0, f"the title cursor starts at row {before}, not 0")
    for _ in range(2):
        page.press("ArrowDown", "ArrowDown", 40)
    after = state(page)["Title"]["Cursor"]
    check(after == 2, f"two Down presses moved the cursor to row {after}, not 2")
    scrolled = page.evaluate("window.scrollY")
    check(scrolled == 0, f"the arrow keys scrolled the page to {scrolled}")
    print("ok: two Down presses moved the title cursor from row 0 to row 2")


def check_taps(page):
    """A key pressed and let go between two frames still counts, once."""
    start = state(page)["Title"]["Cursor"]
    for code, vk, rows in (("ArrowDown", 40, 3), ("ArrowUp", 38, -3)):
        before = state(page)["Title"]["Cursor"]
        for _ in range(abs(rows)):
            page.key(code, code, vk, True)
            page.key(code, code, vk, False)
            time.sleep(0.1)
        after = state(page)["Title"]["Cursor"]
        check(after == before + rows, f"{abs(rows)} taps of {code} moved the cursor from row {before} to {after}")
    check(state(page)["Title"]["Cursor"] == start, "the taps did not bring the cursor back")
    print("ok: taps shorter than a frame each moved the title cursor a row")


def measure_pace(page, seconds):
    """One look at the latest `seconds` of frames; returns the problems seen."""
    time.sleep(seconds + 0.5)
    frames = json.loads(page.evaluate("Module.UTF8ToString(Module._pomute_frames_json(4096))"))
    starts, ticks = frames["Starts"], frames["Ticks"]
    end = starts[-1]
    first = next(i for i, s in enumerate(starts) if s >= end - seconds * 1000)
    window = slice(first, len(starts))
    starts, ticks = starts[window], ticks[window]
    cost, upload = frames["FrameMs"][window], frames["UploadMs"][window]
    if len(starts) < 10:
        return [f"only {len(starts)} frames in {seconds} s"]
    rate = (len(starts) - 1) * 1000 / (starts[-1] - starts[0])
    gaps = [b - a for a, b in zip(ticks, ticks[1:])]
    real_gaps = [b - a for a, b in zip(starts, starts[1:])]
    median_cost, median_upload = statistics.median(cost), statistics.median(upload)
    print(f"pace: {len(starts)} frames in {(starts[-1] - starts[0]) / 1000:.2f} s = {rate:.2f} a second; "
          f"interval on the game clock min {min(gaps)} median {statistics.median(gaps)} max {max(gaps)} ms; "
          f"in page time min {min(real_gaps):.2f} median {statistics.median(real_gaps):.2f} "
          f"max {max(real_gaps):.2f} ms")
    print(f"cost: frame median {median_cost:.3f} ms (max {max(cost):.3f}), "
          f"of which canvas upload median {median_upload:.3f} ms (max {max(upload):.3f})")
    if os.environ.get("POMUTE_BROWSER_DEBUG"):
        print("game-clock gaps:", gaps)
        print("costs:", cost)
    problems = []
    if abs(rate - PACE) > PACE * 0.02:
        problems.append(f"{rate:.2f} frames a second is not {PACE:.1f} within 2 %")
    if min(gaps) < FRAME_MS:
        problems.append(f"two frames started {min(gaps)} ms apart on the game clock")
    if median_cost >= 4.0:
        problems.append(f"the median frame cost {median_cost:.3f} ms is not under 4 ms")
    return problems


def check_focus(page):
    """Keys count only while the page has the focus: a held key lets go when it leaves."""
    start = state(page)["Title"]["Cursor"]
    page.key("ArrowUp", "ArrowUp", 38, True)
    time.sleep(0.1)  # the first step of a hold
    page.evaluate("window.dispatchEvent(new FocusEvent('blur'))")
    time.sleep(0.5)  # held on, it would step every tenth frame
    moved = state(page)["Title"]["Cursor"]
    page.key("ArrowUp", "ArrowUp", 38, False)
    page.evaluate("window.dispatchEvent(new FocusEvent('focus'))")
    time.sleep(0.1)
    check(moved == start - 1, f"Up held while the page lost the focus moved the cursor {start - moved} rows, not 1")
    print("ok: a key held when the page loses the focus counts no more")


def check_scaling(page):
    """The picture fills the page by whole multiples, unsmoothed."""
    sizes = []
    for width, height, scale in ((800, 600, 1), (1700, 1200, 2), (2400, 1700, 3)):
        page.call("Emulation.setDeviceMetricsOverride", width=width, height=height, deviceScaleFactor=1, mobile=False)
        time.sleep(0.2)
        shown = page.evaluate("(r => [r.width, r.height])(document.getElementById('screen').getBoundingClientRect())")
        sizes.append(shown)
        check(shown == [768 * scale, 512 * scale], f"in a {width} x {height} page the picture is {shown}, "
                                                   f"not {768 * scale} x {512 * scale}")
        rendering = page.evaluate("getComputedStyle(document.getElementById('screen')).imageRendering")
        check(rendering in ("pixelated", "crisp-edges"), f"the picture is drawn with image-rendering {rendering}")
    # A page too small for the whole picture: scaled down smoothly to fit
    # the room above the help line, its shape kept.
    page.call("Emulation.setDeviceMetricsOverride", width=700, height=450, deviceScaleFactor=1, mobile=False)
    time.sleep(0.2)
    shown, room, smooth = page.evaluate(
        "(c => [[c.getBoundingClientRect().width, c.getBoundingClientRect().height],"
        " [c.parentElement.clientWidth, c.parentElement.clientHeight], getComputedStyle(c).imageRendering])"
        "(document.getElementById('screen'))")
    check(shown[0] <= room[0] + 0.5 and shown[1] <= room[1] + 0.5,
          f"in a 700 x 450 page the picture is {shown}, larger than its room {room}")
    check(max(shown[0] / room[0], shown[1] / room[1]) > 0.99, f"the picture {shown} does not fill its room {room}")
    check(abs(shown[0] * 512 - shown[1] * 768) < 768, f"the picture {shown} lost its shape")
    check(smooth == "auto", f"the shrunk picture is drawn with image-rendering {smooth}, not smoothly")
    sizes.append(shown)
    # The rest of the test plays in a page with room for the whole picture
    # (headless Chromium's own is shorter than 512 pixels).
    page.call("Emulation.setDeviceMetricsOverride", width=1024, height=700, deviceScaleFactor=1, mobile=False)
    print(f"ok: the picture is shown at whole multiples, unsmoothed, or shrunk smoothly in a small page: {sizes}")


PICTURE_AND_BAR = """(() => {
  const box = e => (r => [r.left, r.top, r.right, r.bottom])(e.getBoundingClientRect());
  return {picture: box(document.getElementById('screen')), bar: box(document.getElementById('bar')),
          view: [window.innerWidth, window.innerHeight]};
})()"""


def picture_placement_problem(page):
    """Why the picture is not wholly in sight above the help bar, or None."""
    shown = page.evaluate(PICTURE_AND_BAR)
    left, top, right, bottom = shown["picture"]
    width, height = shown["view"]
    if left < -0.5 or top < -0.5 or right > width + 0.5 or bottom > height + 0.5:
        return f"the picture {shown['picture']} is not inside the {width} x {height} viewport"
    bar_top = shown["bar"][1]
    if bottom > bar_top + 0.5:
        return f"the help bar (from y = {bar_top}) covers the picture {shown['picture']}"
    return None


def check_layout(page):
    """Loaded in a small page, the picture is sized once the help line is
    there: never above the top, never under the help bar."""
    for width, height in ((800, 500), (320, 480)):
        page.call("Emulation.setDeviceMetricsOverride", width=width, height=height, deviceScaleFactor=1, mobile=False)
        page.call("Page.navigate", url=page.url + "?demo-idle=0")
        time.sleep(0.3)
        game_running(page, frames=2)
        time.sleep(0.1)
        problem = picture_placement_problem(page)
        check(problem is None, f"loaded at {width} x {height}: {problem}")
        check(not page.evaluate("document.body.classList.contains('touch')"),
              "the touch controls are shown on a page with no touch screen")
    page.call("Emulation.setDeviceMetricsOverride", width=1024, height=700, deviceScaleFactor=1, mobile=False)
    # ?touch=1 asks for the touch controls with no touch screen.
    page.call("Page.navigate", url=page.url + "?demo-idle=0&touch=1")
    game_running(page, frames=2)
    time.sleep(0.2)
    check_touch_layout(page.evaluate(TOUCH_LAYOUT), "1024 x 700 with ?touch=1", False)
    print("ok: loaded at 800 x 500 and 320 x 480 the picture is inside the page, above the help bar; "
          "?touch=1 shows the touch controls")


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    check(head[:8] == b"\x89PNG\r\n\x1a\n" and head[12:16] == b"IHDR", f"{path} is not a PNG file")
    return int.from_bytes(head[16:20], "big"), int.from_bytes(head[20:24], "big")


def check_manifest(page, site):
    """The page's web app manifest parses, says how the game is installed,
    and names icons the site has, of the sizes it says."""
    page.call("Page.navigate", url=page.url + "?demo-idle=0")
    game_running(page)
    found = page.call("Page.getAppManifest")
    check(found.get("url", "").endswith("/manifest.webmanifest"), f"the page links no manifest: {found.get('url')!r}")
    check(not found.get("errors"), f"the browser finds faults in the manifest: {found.get('errors')}")
    with open(os.path.join(site, "manifest.webmanifest"), encoding="utf-8") as f:
        manifest = json.load(f)
    check(manifest.get("name") and manifest.get("short_name"), f"the manifest has no name: {manifest}")
    check(manifest.get("display") == "fullscreen", f"the manifest's display is {manifest.get('display')!r}")
    check(str(manifest.get("orientation", "")).startswith("landscape"),
          f"the manifest prefers orientation {manifest.get('orientation')!r}")
    for colour in ("theme_color", "background_color"):
        check(re.fullmatch(r"#[0-9a-fA-F]{6}", manifest.get(colour, "")), f"the manifest's {colour} is missing")
    check(manifest.get("icons"), "the manifest has no icons")
    largest = 0
    for icon in manifest["icons"]:
        path = os.path.join(site, icon["src"])
        check(os.path.isfile(path), f"the manifest's icon {icon['src']} is not in the site")
        w, h = png_size(path)
        check(icon.get("sizes") == f"{w}x{h}", f"the icon {icon['src']} is {w}x{h}, the manifest says {icon.get('sizes')}")
        largest = max(largest, w)
    check(largest >= 144, f"the largest icon is {largest} pixels, too small for a home screen")
    print(f"ok: the manifest is valid and its {len(manifest['icons'])} icons are in the site")


CACHED_SITE = """caches.keys().then(names => Promise.all(names.map(name =>
  caches.open(name).then(cache => cache.keys()).then(requests =>
    [name, requests.map(r => new URL(r.url).pathname.slice(1))]))))"""


def worker_version(site):
    with open(os.path.join(site, "sw.js"), encoding="utf-8") as f:
        found = re.search(r"const VERSION = '([^']+)'", f.read())
    check(found, "the service worker names no version")
    return found.group(1)


def check_offline(page, site):
    """Once visited, the site is kept by its service worker, under the
    build's version, and the game plays with the server stopped."""
    copy = tempfile.mkdtemp(prefix="pomute-offline-")
    try:
        site_copy = os.path.join(copy, "site")
        shutil.copytree(site, site_copy)
        handler = functools.partial(QuietHandler, directory=site_copy)
        server = Server(("127.0.0.1", 0), handler)  # a fresh origin, no worker yet
        port = server.server_address[1]
        threading.Thread(target=server.serve_forever, daemon=True).start()
        url = f"http://127.0.0.1:{port}/index.html"
        page.call("Page.navigate", url=url + "?demo-idle=0")
        game_running(page)
        page.evaluate("navigator.serviceWorker.ready.then(() => true)")
        version = worker_version(site_copy)
        wanted = {f"pomute-{version}"}
        kept = wait_for("the site kept by the service worker",
                        lambda: (lambda c: c if {n for n, _ in c} == wanted else None)(page.evaluate(CACHED_SITE)), 30)
        files = set(kept[0][1])
        expected = {"", "index.html", "touch.js", "manifest.webmanifest", "pomute.js", "pomute.wasm", "pomute.data"}
        check(expected <= files, f"the service worker keeps {sorted(files)}, not all of {sorted(expected)}")

        wait_for("the page under the service worker", lambda: page.evaluate("!!navigator.serviceWorker.controller"), 10)
        server.shutdown()
        server.server_close()
        for address in (url + "?demo-idle=0&lang=en", f"http://127.0.0.1:{port}/"):
            page.call("Page.navigate", url=address)
            time.sleep(0.3)
            game_running(page, frames=5)
        print(f"ok: the service worker keeps the site ({len(files)} files, as version {version}) and the game "
              "starts with the server stopped")
    finally:
        shutil.rmtree(copy, ignore_errors=True)


KEY_LOG = """(() => {
  window.testKeys = [];
  for (const type of ['keydown', 'keyup'])
    window.addEventListener(type, e => window.testKeys.push((type === 'keydown' ? '+' : '-') + e.code), true);
  return true;
})()"""

TOUCH_LAYOUT = """(() => {
  const box = e => (r => ({left: r.left, top: r.top, right: r.right, bottom: r.bottom,
                           width: r.width, height: r.height}))(e.getBoundingClientRect());
  const controls = ['#touch-pad', ...[...document.querySelectorAll('#touch button')].map(b =>
    '#touch button[data-key="' + b.dataset.key + '"]')];
  return {touch: document.body.classList.contains('touch') && !document.getElementById('touch').hidden,
          picture: box(document.getElementById('screen')), view: [innerWidth, innerHeight],
          room: box(document.getElementById('stage')),
          controls: Object.fromEntries(controls.map(c => [c, box(document.querySelector(c))])),
          scrolled: [scrollX, scrollY]};
})()"""


def phone(page, width, height, reload=True):
    portrait = height > width
    page.call("Emulation.setDeviceMetricsOverride", width=width, height=height, deviceScaleFactor=3, mobile=True,
              screenOrientation={"type": "portraitPrimary" if portrait else "landscapePrimary",
                                 "angle": 0 if portrait else 90})
    if reload:
        page.call("Page.navigate", url=page.url + "?demo-idle=0")
        time.sleep(0.3)
        game_running(page, frames=2)
    time.sleep(0.3)
    return page.evaluate(TOUCH_LAYOUT)


def overlaps(a, b):
    return a["left"] < b["right"] - 0.5 and b["left"] < a["right"] - 0.5 and \
        a["top"] < b["bottom"] - 0.5 and b["top"] < a["bottom"] - 0.5


def check_touch_layout(layout, what, portrait):
    check(layout["touch"], f"{what}: no touch controls shown")
    picture, (width, height) = layout["picture"], layout["view"]
    check(picture["left"] >= -0.5 and picture["top"] >= -0.5 and picture["right"] <= width + 0.5
          and picture["bottom"] <= height + 0.5, f"{what}: the picture {picture} is not inside the page")
    for name, box in layout["controls"].items():
        check(box["width"] >= 48 and box["height"] >= 48, f"{what}: {name} is {box['width']} x {box['height']}")
        check(box["left"] >= -0.5 and box["right"] <= width + 0.5 and box["bottom"] <= height + 0.5,
              f"{what}: {name} {box} is not inside the page")
        check(not overlaps(box, picture), f"{what}: {name} {box} covers the picture {picture}")
    pad, swing = layout["controls"]["#touch-pad"], layout["controls"]['#touch button[data-key="swing"]']
    if portrait:
        check(picture["width"] >= width - 1 and picture["top"] < 1,
              f"{what}: the picture {picture} is not across the top of the page")
        check(pad["top"] >= picture["bottom"] and swing["top"] >= picture["bottom"],
              f"{what}: the controls are not below the picture")
    else:
        check(pad["right"] <= picture["left"] and swing["left"] >= picture["right"],
              f"{what}: the direction area is not left of the picture and the buttons right of it")
        room = layout["room"]
        check(max(picture["width"] / room["width"], picture["height"] / room["height"]) > 0.99,
              f"{what}: the picture {picture} does not fill its room {room} between the controls")


def centre(layout, name):
    box = layout["controls"][name]
    return (box["left"] + box["right"]) / 2, (box["top"] + box["bottom"]) / 2


def touch(page, kind, points):
    page.call("Input.dispatchTouchEvent", type=kind,
              touchPoints=[{"x": x, "y": y, "id": ident} for ident, (x, y) in points])


def check_touch(page):
    """On a phone the touch controls stand around the picture, play the
    game through the keys' own path, take two fingers at once, follow a
    rotation and go away when a key is used."""
    page.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
    try:
        layout = phone(page, 390, 844)
        check_touch_layout(layout, "390 x 844 portrait", True)
        page.evaluate(KEY_LOG)
        pad = layout["controls"]["#touch-pad"]
        cx, cy = centre(layout, "#touch-pad")
        below = (cx, pad["bottom"] - pad["height"] * 0.1)
        above = (cx, pad["top"] + pad["height"] * 0.1)
        leftwards = (pad["left"] + pad["width"] * 0.1, cy)
        bunt, swing = (centre(layout, f'#touch button[data-key="{k}"]') for k in ("bunt", "swing"))
        # From the title: two taps down (each shorter than a frame), one
        # up, then bunt chooses the mode on row 1... as the keys do.
        check(state(page)["Title"]["Cursor"] == 0, "the title cursor does not start at row 0")
        for spot in (below, below, above):
            touch(page, "touchStart", [(0, spot)])
            touch(page, "touchEnd", [])
            time.sleep(0.1)
        cursor = state(page)["Title"]["Cursor"]
        check(cursor == 1, f"two taps down and one up moved the title cursor to row {cursor}, not 1")
        touch(page, "touchStart", [(0, above)])
        touch(page, "touchEnd", [])
        time.sleep(0.1)
        touch(page, "touchStart", [(1, bunt)])
        time.sleep(0.1)
        touch(page, "touchEnd", [])
        time.sleep(0.2)
        s = state(page)
        check(s["GameMode"] == 1, f"bunt on row 0 chose mode {s['GameMode']}, not the normal stages")
        keys = page.evaluate("window.testKeys")
        expected = ["+ArrowDown", "-ArrowDown"] * 2 + ["+ArrowUp", "-ArrowUp"] * 2 + ["+KeyZ", "-KeyZ"]
        check(keys == expected, f"the touches pressed the keys {keys}, not {expected}")
        # Two fingers at once: left held on the direction area while swing is pressed.
        page.evaluate("window.testKeys = []")
        time.sleep(0.5)
        before = state(page)["Player"]["X"]
        touch(page, "touchStart", [(0, leftwards)])
        touch(page, "touchStart", [(0, leftwards), (1, swing)])
        time.sleep(0.4)
        touch(page, "touchEnd", [(0, leftwards)])
        touch(page, "touchEnd", [])
        time.sleep(0.1)
        keys = page.evaluate("window.testKeys")
        check(len(keys) == 4 and sorted(keys[:2]) == ["+ArrowLeft", "+KeyX"]
              and sorted(keys[2:]) == ["-ArrowLeft", "-KeyX"], f"left and swing held together pressed {keys}")
        after = state(page)["Player"]["X"]
        check(after < before, f"the batter held left did not move left ({before} then {after})")
        check(page.evaluate("[scrollX, scrollY]") == [0, 0], "the touches scrolled the page")
        print(f"ok: at 390 x 844 the controls are below the picture; touches played the game from the title "
              f"through the keys, and moved and swung at once (the batter from x {before} to {after})")

        # Rotation and back, without a reload.
        layout = phone(page, 844, 390, reload=False)
        check_touch_layout(layout, "turned to 844 x 390 landscape", False)
        layout = phone(page, 390, 844, reload=False)
        check_touch_layout(layout, "turned back to 390 x 844 portrait", True)
        layout = phone(page, 844, 390)
        check_touch_layout(layout, "loaded at 844 x 390 landscape", False)
        print(f"ok: in landscape the direction area is left of the picture ({layout['picture']['width']:.0f} x "
              f"{layout['picture']['height']:.0f}) and the buttons right of it; the layout follows rotation")

        # A real key hides the controls; a touch brings them back.
        page.press("ArrowDown", "ArrowDown", 40)
        check(not page.evaluate(TOUCH_LAYOUT)["touch"], "the touch controls stayed after a key was used")
        touch(page, "touchStart", [(0, (10, 10))])
        touch(page, "touchEnd", [])
        time.sleep(0.1)
        check(page.evaluate(TOUCH_LAYOUT)["touch"], "a touch did not bring the controls back")
        print("ok: a key hides the touch controls and a touch shows them again")
    finally:
        page.call("Emulation.setTouchEmulationEnabled", enabled=False)
        page.call("Emulation.setDeviceMetricsOverride", width=1024, height=700, deviceScaleFactor=1, mobile=False)


FAKE_GAMEPAD = """(() => {
  // A gamepad with the standard layout, as navigator.getGamepads reports one.
  const button = () => ({pressed: false, touched: false, value: 0});
  window.testPad = {id: 'test pad', index: 0, connected: true, mapping: 'standard', timestamp: 0,
                    axes: [0, 0, 0, 0], buttons: Array.from({length: 17}, button)};
  navigator.getGamepads = () => [window.testPad, null, null, null];
  return true;
})()"""


def check_gamepad(page):
    page.evaluate(FAKE_GAMEPAD)
    start = state(page)["Title"]["Cursor"]

    def hold(expression, release):
        page.evaluate(expression)
        time.sleep(0.1)
        page.evaluate(release)
        time.sleep(0.1)

    # While a gamepad answers, the keyboard is not read.
    page.press("ArrowDown", "ArrowDown", 40)
    check(state(page)["Title"]["Cursor"] == start, "a Down key moved the cursor while a gamepad was plugged in")
    hold("testPad.buttons[13].pressed = true", "testPad.buttons[13].pressed = false")
    check(state(page)["Title"]["Cursor"] == start + 1, "the d-pad's down did not move the cursor down a row")
    hold("testPad.axes[1] = -1", "testPad.axes[1] = 0")
    check(state(page)["Title"]["Cursor"] == start, "the stick pushed up did not move the cursor up a row")
    # A stick held just inside the dead zone steers nothing.
    hold("testPad.axes[1] = 0.69", "testPad.axes[1] = 0")
    check(state(page)["Title"]["Cursor"] == start, "the stick within its dead zone moved the cursor")
    page.evaluate("testPad.buttons[1].pressed = true")
    time.sleep(0.1)
    pad = state(page)["Pad"]
    page.evaluate("testPad.buttons[1].pressed = false")
    check(pad["Button"] == 2, f"the east face button reads as button {pad['Button']}, not 2")
    page.evaluate("delete navigator.getGamepads")
    time.sleep(0.1)
    page.press("ArrowUp", "ArrowUp", 38)
    check(state(page)["Title"]["Cursor"] == start - 1, "the keyboard was not read again once the gamepad went")
    print("ok: the gamepad's d-pad and stick steer, its east button is button 2, and it keeps the keys out")


def check_settings_in_storage(page):
    """The settings file kept in the browser's storage binds the keys after a reload."""
    page.evaluate("""new Promise((done, failed) => {
      Module.FS.mkdirTree('/config/pomute');
      Module.FS.writeFile('/config/pomute/settings.ini', '[game]\\nlanguage = ja\\n[keys]\\ndown = S\\n');
      Module.FS.syncfs(false, error => error ? failed(String(error)) : done(true));
    })""")
    page.call("Page.reload", ignoreCache=True)
    game_running(page)
    start = state(page)["Title"]["Cursor"]
    page.press("KeyS", "s", 83)
    page.press("ArrowDown", "ArrowDown", 40)
    moved = state(page)["Title"]["Cursor"]
    read = "Module.FS.readFile('/config/pomute/settings.ini', {encoding: 'utf8'})"
    untouched = page.evaluate(read)
    page.press("KeyM", "m", 77)
    written = page.evaluate(read)
    page.press("KeyM", "m", 77)
    page.evaluate("""new Promise(done => {
      Module.FS.unlink('/config/pomute/settings.ini');
      Module.FS.syncfs(false, () => done(true));
    })""")
    check(moved == start + 1, f"with down bound to S, S and then Down moved the cursor from row {start} to {moved}")
    check(untouched == "[game]\nlanguage = ja\n[keys]\ndown = S\n",
          f"the settings file was rewritten with no change: {untouched!r}")
    helpline = page.evaluate("document.getElementById('controls').textContent")
    check("移動" in helpline and "S: " in helpline and "↓" not in helpline,
          f"with language = ja and down = S in the settings the help line reads {helpline!r}")
    check("mute = yes" in written and "down = S" in written, f"M wrote the settings as {written!r}")
    print("ok: the settings file in the browser's storage binds the keys and sets the help line's language "
          "and keys after a reload, and M writes it")


def check_pad_bindings_in_storage(page):
    """The pad's buttons bound in the settings are the ones the page reads."""
    page.evaluate("""new Promise((done, failed) => {
      Module.FS.mkdirTree('/config/pomute');
      Module.FS.writeFile('/config/pomute/settings.ini', '[pad]\\nbutton2 = y\\n');
      Module.FS.syncfs(false, error => error ? failed(String(error)) : done(true));
    })""")
    page.call("Page.reload", ignoreCache=True)
    game_running(page)
    page.evaluate(FAKE_GAMEPAD)

    def button_read_while(index):
        page.evaluate(f"testPad.buttons[{index}].pressed = true")
        time.sleep(0.1)
        button = state(page)["Pad"]["Button"]
        page.evaluate(f"testPad.buttons[{index}].pressed = false")
        time.sleep(0.1)
        return button

    north, east = button_read_while(3), button_read_while(1)
    page.evaluate("delete navigator.getGamepads")
    page.evaluate("""new Promise(done => {
      try { Module.FS.unlink('/config/pomute/settings.ini'); } catch (e) {}
      Module.FS.syncfs(false, () => done(true));
    })""")
    check(north == 2, f"with button2 = y the north face button reads as button {north}, not 2")
    check(east == 0, f"with button2 = y the east face button still reads as button {east}")
    print("ok: the pad's buttons bound in the settings are the ones the page reads")


def check_help_language(page):
    """The help line under the picture follows ?lang=."""
    for lang, words in (("ja", "←→↑↓: 移動 / Z: バント"), ("en", "Arrows move / Z bunts")):
        page.call("Page.navigate", url=page.url + "?lang=" + lang)
        game_running(page)
        text = page.evaluate("document.getElementById('controls').textContent")
        check(words in text, f"with ?lang={lang} the help line reads {text!r}")
        check(page.evaluate("document.documentElement.lang") == lang, f"the page's language is not {lang}")
    print("ok: the help line follows ?lang=")


def check_demo(page):
    """With a second of idle title a demo plays; a key ends it and the title stays."""
    page.call("Page.navigate", url=page.url + "?demo-idle=1")
    time.sleep(0.5)
    game_running(page, frames=2)
    playing = lambda: page.evaluate("Module._pomute_demo_playing()")
    number = wait_for("a demo after a second of idle title", playing, 10)
    check(number == 1, f"the first demo to play is number {number}, not 1")
    time.sleep(1)
    check(playing() == 1, "the demo stopped by itself within a second")
    before = state(page)
    page.key("KeyZ", "z", 90, True)
    wait_for("Z ending the demo", lambda: playing() == 0, 5)
    time.sleep(0.2)
    page.key("KeyZ", "z", 90, False)
    time.sleep(0.2)
    after = state(page)
    check(after["GameMode"] == 0, f"the key that ended the demo started mode {after['GameMode']}")
    check(after["Title"] == before["Title"], f"the title was {before['Title']} before the demo, {after['Title']} after")
    print("ok: a demo played after a second of idle title, and Z ended it without choosing a mode")


def check_start_up_error(page, native, work):
    """A missing data file: the page shows the native game's own line."""
    run = subprocess.run([native, "--headless", "--data", "/no-such-folder", "--frames", "1"],
                         capture_output=True, text=True, timeout=60)
    expected = run.stderr.strip()
    check(run.returncode == 1 and expected.startswith("pomute: "), f"the native game said {expected!r}")
    page.console_errors.clear()
    page.call("Page.navigate", url=page.url + "?data=/no-such-folder")

    def shown():
        return page.evaluate("(box => box && !box.hidden ? box.textContent : '')"
                             "(document.getElementById('problem'))")
    text = wait_for("the start-up problem shown on the page", shown, 60)
    check(text == expected[len("pomute: "):], f"the page says {text!r}, the native game {expected!r}")
    page.evaluate("1")  # collects the console messages sent meanwhile
    check(expected in page.console_errors, f"the console has {page.console_errors}, not {expected!r}")
    print(f"ok: a missing sheet is named on the page and in the console as the native game names it: {text}")


def check_hidden_page(page):
    """A page out of sight stands still and does not race to catch up when it comes back."""
    set_hidden = ("(hidden => { Object.defineProperty(document, 'hidden', {value: hidden, configurable: true}); "
                  "Object.defineProperty(document, 'visibilityState', {value: hidden ? 'hidden' : 'visible', "
                  "configurable: true}); document.dispatchEvent(new Event('visibilitychange')); })")
    page.evaluate(set_hidden + "(true)")
    time.sleep(0.1)
    check(frames_run_meanwhile(page, 0.5) == 0, "frames ran while the page was out of sight")
    before = state(page)["FrameCount"]
    page.evaluate(set_hidden + "(false)")
    time.sleep(0.5)
    frames = json.loads(page.evaluate("Module.UTF8ToString(Module._pomute_frames_json(4096))"))
    since = frames["FrameCount"] - before
    check(since > 5, "the game did not go on once the page was back in sight")
    ticks = frames["Ticks"][-since - 1:]
    gaps = [b - a for a, b in zip(ticks, ticks[1:])]
    check(gaps[0] > 500, f"the first frame back came {gaps[0]} ms after the last one out of sight")
    check(min(gaps[1:]) >= FRAME_MS, f"back in sight, two frames came {min(gaps[1:])} ms apart")
    page.evaluate("delete document.hidden; delete document.visibilityState")
    print(f"ok: out of sight the game stands still; back, it goes on at its pace ({since} frames in 0.5 s)")


def check_pace(page, seconds=5.0, looks=3):
    # A frame the machine holds up is never made up, so a busy machine
    # (other programs, a test running beside this one) slows the pace.
    # Each look is a fresh 5 s; one that keeps the pace shows the game can.
    for look in range(1, looks + 1):
        problems = measure_pace(page, seconds)
        if not problems:
            print(f"ok: the game's pace over {seconds:.0f} s: 58.8 frames a second within 2 %, "
                  f"none closer than {FRAME_MS} ms, median cost under 4 ms")
            return
        print(f"look {look} of {looks} missed: " + "; ".join(problems))
    raise Failure("the frames did not keep the game's pace: " + "; ".join(problems))


AUDIO = "(a => a ? {state: a.state, played: a.played, peak: a.peak, recent: a.recentPeak} : null)(Module.pomuteAudio)"


def audio(page):
    return page.evaluate(AUDIO)


def check_sound_waits_for_a_key(page):
    a = audio(page)
    check(a is not None, "the page has no audio path")
    check(a["state"] == "waiting", f"the audio started before any key: {a}")
    print("ok: the sound waits for the first key")


def check_sound_plays(page):
    """After a key the AudioContext runs and the worklet plays the title's music; M mutes it and unmutes."""
    wait_for("the page's audio running and playing the game's samples",
             lambda: (lambda a: a["state"] == "running" and a["played"] > 48000 // 2 and a["peak"] > 0)(audio(page)),
             20)
    a = audio(page)
    wait_for("the music heard", lambda: audio(page)["recent"] > 0.01, 5)
    page.press("KeyM", "m", 77)
    wait_for("silence once muted", lambda: audio(page)["recent"] == 0, 5)
    page.press("KeyM", "m", 77)
    wait_for("the music again once unmuted", lambda: audio(page)["recent"] > 0.01, 5)
    print(f"ok: after a key the AudioContext runs and the page played {a['played']} samples "
          f"(peak {a['peak']:.3f}); M mutes and unmutes")


def check_muted_page(page):
    page.call("Page.navigate", url=page.url + "?mute=1")
    time.sleep(0.5)
    game_running(page, frames=2)
    page.press("ArrowDown", "ArrowDown", 40)
    wait_for("the muted page's audio running", lambda: (lambda a: a["state"] == "running" and a["played"] > 24000)(
        audio(page)), 20)
    check(audio(page)["peak"] == 0, f"?mute=1 still sounded: {audio(page)}")
    print("ok: ?mute=1 plays silence")


def check_without_worklets(page):
    """Where AudioWorklet is missing, a ScriptProcessor plays the samples."""
    page.call("Page.navigate", url=page.url + "?seed=3")
    time.sleep(0.5)
    game_running(page, frames=2)
    page.evaluate("delete window.AudioWorkletNode; window.AudioWorkletNode = undefined")
    page.press("ArrowDown", "ArrowDown", 40)
    wait_for("the page's audio playing through a ScriptProcessor",
             lambda: (lambda a: a["state"] == "running" and a["played"] > 24000 and a["peak"] > 0)(audio(page)), 20)
    check(page.evaluate("Module.pomuteAudio.queue !== null"), "the worklet was used though it was taken away")
    print("ok: without worklets a ScriptProcessor plays the game's samples")


def check_best_score_survives_reload(page):
    saved = page.evaluate("Module._pomute_end_game_with_score(1, 1234)")
    check(saved == 1, "the page could not save a best score")
    wait_for("the saved score stored in the browser",
             lambda: page.evaluate("Module.savesPersisted >= 1 && Module.savesSettled()"), 20)
    check(page.evaluate("Module.savesFailed") == 0, "storing the best score in the browser failed")
    page.call("Page.reload", ignoreCache=True)
    time.sleep(0.5)
    fresh = game_running(page, frames=2)
    check(fresh["BestStages"] == 0, "the best score was read before its mode was chosen")
    page.press("KeyP", "p", 80)
    check(frames_run_meanwhile(page) > 5, "P paused the title")
    # Z on the title's row 0 chooses the normal stages, which reads their best.
    page.press("KeyZ", "z", 90)
    s = state(page)
    check(s["GameMode"] == 1, f"Z on row 0 chose mode {s['GameMode']}, not the normal stages")
    check(s["BestStages"] == 1234, f"after the reload the best score reads {s['BestStages']}, not 1234")
    print("ok: a best score saved in the page survived a reload (1234)")


def frames_run_meanwhile(page, seconds=0.3):
    before = state(page)["FrameCount"]
    time.sleep(seconds)
    return state(page)["FrameCount"] - before


def check_pause(page):
    """P pauses a game and resumes it; losing the focus pauses it too; the title never pauses."""
    check(state(page)["GameMode"] != 0, "the pause is tried in a game")
    page.press("KeyP", "p", 80)
    check(frames_run_meanwhile(page) == 0, "frames ran while the game was paused")
    shown = page.evaluate(CANVAS_PIXELS)[2]
    page.press("KeyP", "p", 80)
    check(frames_run_meanwhile(page) > 5, "the game did not go on after P again")
    check(page.evaluate(CANVAS_PIXELS)[2] != shown, "the paused picture stayed after the pause")
    page.evaluate("window.dispatchEvent(new FocusEvent('blur'))")
    time.sleep(0.1)
    check(frames_run_meanwhile(page) == 0, "the game went on after the page lost the focus")
    page.evaluate("window.dispatchEvent(new FocusEvent('focus'))")
    check(frames_run_meanwhile(page) == 0, "the game went on by itself when the focus came back")
    page.press("KeyP", "p", 80)
    check(frames_run_meanwhile(page) > 5, "P did not resume the game paused by the lost focus")
    print("ok: P pauses and resumes a game, and losing the focus pauses it")


def start_chromium(work, port_file_dir):
    chromium = shutil.which("chromium") or shutil.which("chromium-browser")
    if chromium is None:
        print("SKIP: chromium is not installed")
        sys.exit(77)
    args = [chromium, "--headless", "--disable-gpu", "--no-first-run", "--no-default-browser-check",
            "--remote-debugging-port=0",
            "--remote-debugging-address=127.0.0.1", f"--user-data-dir={port_file_dir}",
            "--window-size=800,600", "about:blank"]
    if os.geteuid() == 0:
        args.insert(1, "--no-sandbox")  # Chromium refuses to run as root inside its sandbox
    log = open(os.path.join(work, "chromium.log"), "w")
    browser = subprocess.Popen(args, stdout=log, stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL)
    port_file = os.path.join(port_file_dir, "DevToolsActivePort")

    def port():
        if browser.poll() is not None:
            raise Failure(f"chromium exited at start (see {log.name})")
        try:
            with open(port_file) as f:
                return int(f.readline())
        except (OSError, ValueError):
            return None
    return browser, wait_for("chromium's DevTools port", port, 60)


def open_page(work, profile, url):
    """Chromium with its page under DevTools, to be loaded from `url`,
    and the focus a player's click would give it."""
    browser, port = start_chromium(work, profile)
    try:
        targets = json.load(urllib.request.urlopen(f"http://127.0.0.1:{port}/json/list", timeout=10))
        target = next(t for t in targets if t["type"] == "page")
        page = DevTools(target["webSocketDebuggerUrl"])
        page.url = url
        page.call("Runtime.enable")
        page.call("Page.enable")
        # A headless window never has the system's focus; let the page
        # have it, as a player's click would.
        page.call("Emulation.setFocusEmulationEnabled", enabled=True)
        return browser, page
    except BaseException:
        close_chromium(browser)
        raise


def close_chromium(browser):
    browser.terminate()
    try:
        browser.wait(10)
    except subprocess.TimeoutExpired:
        browser.kill()
        browser.wait()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("site")
    parser.add_argument("native")
    parser.add_argument("--keep", help="keep the screenshots and logs in this folder")
    options = parser.parse_args()
    if not (os.path.isfile(options.native) and os.access(options.native, os.X_OK)):
        print(f"FAIL: the native game {options.native!r} is needed to compare the picture with "
              "(configure the web build with -DPOMUTE_NATIVE_GAME=PATH/TO/pomute)", file=sys.stderr)
        return 1

    work = options.keep or tempfile.mkdtemp(prefix="pomute-browser-")
    os.makedirs(work, exist_ok=True)
    profile = tempfile.mkdtemp(prefix="pomute-chromium-")
    handler = functools.partial(QuietHandler, directory=os.path.abspath(options.site))
    server = Server(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    url = f"http://127.0.0.1:{server.server_address[1]}/index.html"
    browser = None
    page = None
    try:
        browser, page = open_page(work, profile, url)
        # No demo comes in the way of the checks on the title until the
        # demo's own check.
        page.call("Page.navigate", url=url + "?demo-idle=0")
        game_running(page, frames=2)
        check_title_picture(page, options.native, work)
        check_sound_waits_for_a_key(page)
        check_down_presses(page)
        check_sound_plays(page)
        check_taps(page)
        check_focus(page)
        check_gamepad(page)
        check_scaling(page)
        check_hidden_page(page)
        check_pace(page)
        shot = page.call("Page.captureScreenshot", format="png")
        with open(os.path.join(work, "page.png"), "wb") as f:
            f.write(base64.b64decode(shot["data"]))
        # Before any best score is saved: the native title has none.
        check_language(page, options.native, work)
        check_speed(page)
        check_best_score_survives_reload(page)
        check_pause(page)
        check_demo(page)
        check(not page.console_errors, "the page logged errors: " + "; ".join(page.console_errors))
        check_pad_bindings_in_storage(page)
        check_settings_in_storage(page)
        check_help_language(page)
        check_muted_page(page)
        check_without_worklets(page)
        check_layout(page)
        check_manifest(page, options.site)
        check_touch(page)
        check_offline(page, options.site)
        check_start_up_error(page, options.native, work)
        print("PASS: the browser build plays like the window")
        return 0
    except Failure as failure:
        print(f"FAIL: {failure}", file=sys.stderr)
        if page is not None and page.console_errors:
            print("  console errors: " + "; ".join(page.console_errors), file=sys.stderr)
        return 1
    finally:
        if browser is not None:
            close_chromium(browser)
        server.shutdown()
        shutil.rmtree(profile, ignore_errors=True)
        if not options.keep:
            shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
