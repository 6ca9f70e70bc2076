#!/usr/bin/env python3
"""Measures how long Tarnwick takes to show a map after it starts, against a minimal Qt program.

Both programs run under a private Xvfb with TARNWICK_STARTUP_PROBE set to the CLOCK_MONOTONIC
time taken just before they are started; each prints the milliseconds until its watched widget's
pixels are on the screen (see src/app/startup_probe.h) and quits. The runs alternate between the
two programs. The script prints both medians and their difference and exits with status 1 when
Tarnwick needs more than --budget milliseconds beyond the minimal program.

--verify also checks one run of each program against an outside screen grab: while the program
starts, this script reads the checked part of the screen over and over through Xlib and reports
between which two reads the widget's pixels appeared.

    benchmarks/startup/measure.py [--build build-startup] [--runs 20] [--verify]
                                  [--rom ROM --data FOLDER --map MAP]
"""

import argparse
import ctypes
import ctypes.util
import os
import re
import statistics
import subprocess
import sys
import tempfile
import threading
import time
from pathlib import Path

REPOSITORY = Path(__file__).resolve().parents[2]
PROBE_LINE = re.compile(r"startup-probe: ([0-9.]+) ms at (-?\d+),(-?\d+) (\d+)x(\d+)")


def now_ns():
    return time.clock_gettime_ns(time.CLOCK_MONOTONIC)


class Xvfb:
    """A private X server on a display of its own, stopped when the measurement ends."""

    def __init__(self, display):
        self.display = display
        number = display.lstrip(":")
        if Path(f"/tmp/.X11-unix/X{number}").exists() or Path(f"/tmp/.X{number}-lock").exists():
            sys.exit(f"measure.py: display {display} is taken; choose another with --display")
        self.process = subprocess.Popen(
            ["Xvfb", display, "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        deadline = time.monotonic() + 10
        while not Path(f"/tmp/.X11-unix/X{number}").exists():
            if self.process.poll() is not None or time.monotonic() > deadline:
                sys.exit(f"measure.py: Xvfb did not start on {display}")
            time.sleep(0.05)
        time.sleep(0.2)

    def stop(self):
        self.process.terminate()
        self.process.wait()


def run_once(command, environment, hold_ms=0, timeout=20):
    """Starts `command` with the probe on; returns (milliseconds, (x, y, width, height))."""
    env = dict(environment)
    if hold_ms:
        env["TARNWICK_STARTUP_PROBE_HOLD"] = str(hold_ms)
    env["TARNWICK_STARTUP_PROBE"] = str(now_ns())
    result = subprocess.run(command, env=env, capture_output=True, text=True, timeout=timeout)
    match = PROBE_LINE.search(result.stdout)
    if result.returncode != 0 or not match:
        sys.exit(f"measure.py: {command[0]} reported nothing (status {result.returncode}):\n"
                 f"{result.stdout}{result.stderr}")
    return float(match.group(1)), tuple(int(match.group(i)) for i in range(2, 6))


class ScreenReader:
    """Reads a rectangle of the root window through Xlib, as an outside screen grab."""

    def __init__(self, display):
        self.xlib = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11"))
        self.xlib.XOpenDisplay.restype = ctypes.c_void_p
        self.xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.xlib.XDefaultRootWindow.restype = ctypes.c_ulong
        self.xlib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.xlib.XGetImage.restype = ctypes.POINTER(XImage)
        self.xlib.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int,
                                        ctypes.c_int, ctypes.c_uint, ctypes.c_uint,
                                        ctypes.c_ulong, ctypes.c_int]
        self.xlib.XFree.argtypes = [ctypes.c_void_p]
        self.connection = self.xlib.XOpenDisplay(display.encode())
        if not self.connection:
            sys.exit(f"measure.py: cannot open display {display}")
        self.root = self.xlib.XDefaultRootWindow(self.connection)

    def read(self, rect):
        x, y, width, height = rect
        all_planes, z_pixmap = 0xFFFFFFFF, 2
        image = self.xlib.XGetImage(self.connection, self.root, x, y, width, height, all_planes,
                                    z_pixmap)
        pixels = ctypes.string_at(image.contents.data, image.contents.bytes_per_line * height)
        self.xlib.XFree(image.contents.data)
        self.xlib.XFree(image)
        return pixels


class XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p),
                ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int),
                ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int)]


def verify(name, command, environment, display, directory):
    """Compares the probe's figure with reads of the screen taken while the program starts."""
    _, rect = run_once(command, environment)
    reader = ScreenReader(display)
    reads = []  # (start ns, end ns, pixels)
    stop = threading.Event()

    def poll():
        while not stop.is_set():
            started = now_ns()
            pixels = reader.read(rect)
            reads.append((started, now_ns(), pixels))
            time.sleep(0.001)

    poller = threading.Thread(target=poll)
    poller.start()
    time.sleep(0.05)
    launched = now_ns()
    reported, _ = run_once(command, environment, hold_ms=400)
    stop.set()
    poller.join()
    relative = [((s - launched) / 1e6, (e - launched) / 1e6, p) for s, e, p in reads]
    # What the screen shows while the program holds its window after the report.
    final = min(relative, key=lambda read: abs(read[0] - (reported + 200)))[2]
    first = next(i for i, (_, _, p) in enumerate(relative) if p == final)
    before = relative[first - 1] if first > 0 else None
    after = relative[first]
    print(f"  {name}: probe {reported:.1f} ms; the screen read started at "
          f"{before[0]:.1f} ms still lacked the pixels, the read ended at {after[1]:.1f} ms "
          f"had them ({len(reads)} reads, the first at {relative[0][0]:.1f} ms)")
    grab = Path(directory) / f"{name}-first-read.ppm"
    write_ppm(grab, rect[2], rect[3], after[2])
    consistent = before is not None and before[0] <= reported <= after[1] + 5.0
    print(f"    {'consistent' if consistent else 'INCONSISTENT'}; the first read with the "
          f"pixels is {grab}")
    return consistent


def write_ppm(path, width, height, pixels):
    """Writes 32-bit little-endian X pixels (blue, green, red, unused) as a PPM picture."""
    rgb = bytearray(width * height * 3)
    rgb[0::3], rgb[1::3], rgb[2::3] = pixels[2::4], pixels[1::4], pixels[0::4]
    path.write_bytes(f"P6 {width} {height} 255\n".encode() + bytes(rgb))


def summary(values):
    ordered = sorted(values)
    quartiles = statistics.quantiles(ordered, n=4)
    return (f"median {statistics.median(ordered):6.1f} ms  min {ordered[0]:6.1f}  "
            f"q1 {quartiles[0]:6.1f}  q3 {quartiles[2]:6.1f}  max {ordered[-1]:6.1f}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default=str(REPOSITORY / "build-startup"),
                        help="Release build with -DTARNWICK_BUILD_BENCHMARKS=ON")
    parser.add_argument("--runs", type=int, default=20, help="runs of each program")
    parser.add_argument("--display", default=":77", help="display number for the private Xvfb")
    parser.add_argument("--map", default="Fernhollow Town", help="catalogue map to open")
    parser.add_argument("--rom", default=None,
                        help="ROM to open (default: the demo beside the program); "
                             "map_benchmark --write-game FOLDER writes a game-sized one")
    parser.add_argument("--data", default=None,
                        help="data folder (default: the ROM's folder, or the demo's)")
    parser.add_argument("--budget", type=float, default=30.0,
                        help="milliseconds Tarnwick may take beyond the minimal program")
    parser.add_argument("--verify", action="store_true",
                        help="also check one run of each against an outside screen read")
    parser.add_argument("--grabs", default=None,
                        help="folder for the --verify screen reads (default: BUILD/startup-grabs)")
    arguments = parser.parse_args()

    binaries = Path(arguments.build) / "bin"
    minimal = [str(binaries / "minimal_window")]
    rom = Path(arguments.rom) if arguments.rom else binaries / "Demo.gbc"
    data = Path(arguments.data) if arguments.data else rom.parent
    tarnwick = [str(binaries / "tarnwick"), "--data", str(data), "--map", arguments.map,
                str(rom)]
    for program in (minimal[0], tarnwick[0]):
        if not os.access(program, os.X_OK):
            sys.exit(f"measure.py: {program} is missing; build with "
                     "-DTARNWICK_BUILD_BENCHMARKS=ON first")

    scratch = tempfile.TemporaryDirectory(prefix="tarnwick-startup-")
    runtime = Path(scratch.name) / "runtime"
    runtime.mkdir(mode=0o700)
    environment = dict(os.environ, DISPLAY=arguments.display, XDG_RUNTIME_DIR=str(runtime))
    environment.pop("QT_QPA_PLATFORM", None)
    environment.pop("TARNWICK_STARTUP_PROBE_HOLD", None)

    server = Xvfb(arguments.display)
    try:
        consistent = True
        if arguments.verify:
            print("Against an outside screen read (times from the program's start):")
            grabs = Path(arguments.grabs or Path(arguments.build) / "startup-grabs")
            grabs.mkdir(parents=True, exist_ok=True)
            consistent = (verify("minimal", minimal, environment, arguments.display, grabs)
                          & verify("tarnwick", tarnwick, environment, arguments.display, grabs))
        # One run each first, so that both find the files in the page cache.
        run_once(minimal, environment)
        run_once(tarnwick, environment)
        times = {"minimal": [], "tarnwick": []}
        for _ in range(arguments.runs):
            times["minimal"].append(run_once(minimal, environment)[0])
            times["tarnwick"].append(run_once(tarnwick, environment)[0])
    finally:
        server.stop()

    difference = statistics.median(times["tarnwick"]) - statistics.median(times["minimal"])
    print(f"{arguments.runs} runs each, start to pixels on screen:")
    print(f"  minimal window  {summary(times['minimal'])}")
    print(f"  tarnwick --map  {summary(times['tarnwick'])}")
    print(f"  difference of the medians: {difference:.1f} ms (budget {arguments.budget:.0f} ms)")
    if not consistent:
        print("The probe disagrees with the screen reads.")
        return 1
    return 0 if difference <= arguments.budget else 1


if __name__ == "__main__":
    sys.exit(main())
