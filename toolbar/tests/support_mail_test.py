"""The support form's mails, received by aiosmtpd and read with the email package."""
import email
import email.policy
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.environ["BEXA_SOURCE_DIR"], "mail", "tests"))
import smtp_server  # noqa: E402

tool = sys.argv[1]

with tempfile.TemporaryDirectory() as folder, tempfile.TemporaryDirectory() as received:
    port, handler, stop = smtp_server.start(received)
    try:
        subprocess.run([tool, str(port), folder], check=True, timeout=60)
    finally:
        stop()

    def message(n):
        with open(os.path.join(received, f"{n}.eml"), "rb") as f:
            parsed = email.message_from_bytes(f.read(), policy=email.policy.default)
        with open(os.path.join(received, f"{n}.envelope"), encoding="utf-8") as f:
            envelope = f.read().split()
        return parsed, envelope, parsed.get_content().replace("\r\n", "\n").split("\n")

    incident, envelope, body = message(1)
    assert envelope == ["jane@example.test", "support@bexawiz.test"], envelope
    assert incident["Subject"] == "Printer Problem"
    assert incident["To"].addresses[0].addr_spec == "support@bexawiz.test"
    assert incident["From"].addresses[0].display_name == "Jane Doe"
    # Description, then manufacturer, printer, disk space, Windows version and fax software
    # (empty ones too, never the memory), then the version text a line at a time.
    assert body[:10] == ["It jams.", ".hidden dot", "", "LaserJet 4", "2 GB", "Windows 98", "",
                         "Version: Filename: bexawiz", "Installed To: /opt/bexa/", "Version: 2.0.8.0"], body
    assert "64 MB" not in body

    info, envelope, body = message(2)
    assert info["Subject"] == "BexaWiz System Information"
    assert body[:6] == ["System Info For: Jane Doe [jane@example.test]", "", "Company Name: Caf\u00e9 Co",
                        "Version: Filename: bexawiz", "Installed To: /opt/bexa/", "Version: 2.0.8.0"], body
print("ok")
