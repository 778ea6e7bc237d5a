"""Checks the Windows-1252 table against Python's cp1252 codec."""
import subprocess
import sys

UNDEFINED = {0x81, 0x8D, 0x8F, 0x90, 0x9D}

lines = subprocess.run([sys.argv[1]], check=True, capture_output=True, text=True).stdout.split()
assert len(lines) == 256, len(lines)
failures = 0
for b, line in enumerate(lines):
    got = bytes.fromhex(line).decode("utf-8")
    expected = chr(b) if b in UNDEFINED else bytes([b]).decode("cp1252")
    if got != expected:
        failures += 1
        print(f"byte {b:#04x}: got {got!r}, expected {expected!r}")
sys.exit(1 if failures else 0)
