"""A window keeps its place between runs under a real window manager.

Usage: window_place_test.py PROBE. Starts Xvfb and openbox, runs the probe three times
with and without the stay-on-top flags and checks that the frame stays where it was."""
import os
import select
import shutil
import subprocess
import sys
import tempfile

PATIENCE = 120


def main():
    probe = sys.argv[1]
    if not shutil.which("Xvfb") or not shutil.which("openbox"):
        print("Xvfb or openbox missing")
        return 1
    read_end, write_end = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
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
    finally:
        manager.terminate()
        xvfb.terminate()
        manager.wait()
        xvfb.wait()
        shutil.rmtree(home, ignore_errors=True)
    print(f"{2 - failures} passed, {failures} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
