"""A window keeps its place between runs under a real window manager, and opens where a
window that stays on top does not hide it.

Usage: window_place_test.py PROBE ON_TOP_PROBE. Starts Xvfb and openbox, runs the probe
three times with and without the stay-on-top flags and checks that the frame stays where
it was; then shows a stay-on-top toolbar over the middle of the screen, opens a centred
window and checks that their frames, as xwininfo reads them, do not overlap."""
import os
import select
import shutil
import subprocess
import sys
import tempfile
import time

PATIENCE = 120


def frame_of(title, env):
    """The frame of the window with this title once the window manager framed it: x, y,
    width, height; None when it is not framed within the patience."""
    deadline = time.monotonic() + PATIENCE
    while time.monotonic() < deadline:
        info = subprocess.run(["xwininfo", "-name", title], env=env, capture_output=True, text=True,
                              timeout=PATIENCE).stdout
        values = {}
        for line in info.splitlines():
            key, _, value = line.strip().partition(":")
            values[key] = value.strip()
        extents = subprocess.run(["xprop", "-name", title, "_NET_FRAME_EXTENTS"], env=env, capture_output=True,
                                 text=True, timeout=PATIENCE).stdout.partition("=")[2].split(",")
        if values.get("Map State") == "IsViewable" and len(extents) == 4:
            left, right, top, bottom = (int(v) for v in extents)
            return (int(values["Absolute upper-left X"]) - left, int(values["Absolute upper-left Y"]) - top,
                    int(values["Width"]) + left + right, int(values["Height"]) + top + bottom)
        time.sleep(0.05)
    print(f"{title} was not framed")
    return None


def overlap(a, b):
    return a[0] < b[0] + b[2] and b[0] < a[0] + a[2] and a[1] < b[1] + b[3] and b[1] < a[1] + a[3]


def shown(probe_args, env):
    """A probe started; it runs until its stdin closes."""
    return subprocess.Popen(probe_args, env=env, stdin=subprocess.PIPE, stderr=subprocess.PIPE, text=True)


def closed(probe):
    """True when the probe, told to end, ended cleanly."""
    probe.stdin.close()
    probe.wait(timeout=PATIENCE)
    if probe.returncode:
        print(probe.returncode, probe.stderr.read()[-2000:])
    return probe.returncode == 0


def opens_clear_of_the_toolbar(on_top_probe, env):
    """True when a centred window opens where the stay-on-top toolbar leaves it seen."""
    toolbar = shown([on_top_probe, "toolbar", "500", "200"], env)
    try:
        bar = frame_of("Probe Toolbar", env)
        if not bar:
            return False
        window_probe = shown([on_top_probe, "window"], env)
        window = frame_of("Probe Preview", env)
        if not closed(window_probe) or not window:
            return False
        if overlap(window, bar):
            print(f"the window {window} opened under the stay-on-top toolbar {bar}")
            return False
        return True
    finally:
        closed(toolbar)


def message_centred_on_its_window(on_top_probe, env):
    """True when, with a stay-on-top toolbar at the top left, a message box of a centred
    window opens centred on that window, where the toolbar does not cover it."""
    toolbar = shown([on_top_probe, "toolbar", "0", "0"], env)
    try:
        bar = frame_of("Probe Toolbar", env)
        if not bar:
            return False
        message_probe = shown([on_top_probe, "message"], env)
        window = frame_of("Probe Preview", env)
        box = None
        if window:
            message_probe.stdin.write("show\n")
            message_probe.stdin.flush()
            box = frame_of("Probe Message", env)
        if not closed(message_probe) or not box:
            return False
        centre = lambda f: (f[0] + f[2] / 2, f[1] + f[3] / 2)
        (wx, wy), (bx, by) = centre(window), centre(box)
        # Qt centres a dialog's inside on its parent: the frame's top may be off by its title.
        if abs(wx - bx) > 8 or abs(wy - by) > 40 or overlap(box, bar):
            print(f"the message box {box} did not open centred on its window {window} (toolbar {bar})")
            return False
        return True
    finally:
        closed(toolbar)


def main():
    probe = sys.argv[1]
    on_top_probe = sys.argv[2]
    if not shutil.which("Xvfb") or not shutil.which("openbox"):
        print("Xvfb or openbox missing")
        return 1
    read_end, write_end = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                            pass_fds=[write_end], stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as display_out:
        display = ":" + display_out.readline().strip()
    home = tempfile.mkdtemp()
    env = dict(os.environ, DISPLAY=display, QT_QPA_PLATFORM="xcb", HOME=home,
               XDG_CONFIG_HOME=os.path.join(home, ".config"))
    # openbox runs its start-up command once it manages windows; a window shown before
    # that would never be framed.
    ready = os.path.join(home, "ready")
    os.mkfifo(ready)
    ready_read = os.open(ready, os.O_RDONLY | os.O_NONBLOCK)
    manager = subprocess.Popen(["openbox", "--sm-disable", "--startup", f"sh -c 'echo ready > {ready}'"],
                               env=env, stderr=subprocess.DEVNULL)
    failures = 0
    try:
        if not select.select([ready_read], [], [], PATIENCE)[0]:
            print("openbox did not start")
            return 1
        os.close(ready_read)
        for flags in ([], ["stay-on-top"]):
            shutil.rmtree(os.path.join(home, ".config"), ignore_errors=True)
            frames = []
            for _ in range(3):
                out = subprocess.run([probe] + flags, env=env, capture_output=True, text=True, timeout=PATIENCE)
                frames.append(out.stdout.strip())
                if out.returncode:
                    print(out.returncode, out.stderr[-2000:])
            if len(set(frames)) != 1 or not frames[0].startswith("frame "):
                print(f"{flags}: the window moved between runs: {frames}")
                failures += 1
        if not opens_clear_of_the_toolbar(on_top_probe, env):
            failures += 1
        if not message_centred_on_its_window(on_top_probe, env):
            failures += 1
    finally:
        manager.terminate()
        xvfb.terminate()
        manager.wait()
        xvfb.wait()
        shutil.rmtree(home, ignore_errors=True)
    print(f"{4 - failures} passed, {failures} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
