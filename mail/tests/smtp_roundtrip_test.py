"""Sends messages with the SMTP client to a local aiosmtpd and checks what arrived with
Python's email package: headers, recipients (BCC only in the envelope) and attachments
that decode to the original bytes.

Usage: smtp_roundtrip_test.py SEND_TOOL
"""
import binascii
import email
import email.policy
import os
import random
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import smtp_server  # noqa: E402

failures = []


def check(condition, text):
    if not condition:
        failures.append(text)


def write(path, data):
    with open(path, "wb") as f:
        f.write(data)
    return path


def send(tool, port, *options):
    result = subprocess.run([tool, "--server", "127.0.0.1", "--port", str(port), "--timeout", "10", *options],
                            capture_output=True)
    check(result.returncode == 0, f"send failed: {result.stderr!r}")


def received(folder, number):
    with open(os.path.join(folder, f"{number}.eml"), "rb") as f:
        content = f.read()
    with open(os.path.join(folder, f"{number}.envelope"), encoding="utf-8") as f:
        envelope = f.read().splitlines()
    return content, envelope[0], envelope[1:]


def check_mime(tool, port, inbox, work):
    rng = random.Random(7)
    pdf = write(os.path.join(work, "Invoice 1001.pdf"), bytes(rng.randrange(256) for _ in range(5000)))
    exact = write(os.path.join(work, "block.bin"), bytes(rng.randrange(256) for _ in range(570)))
    notes_text = (b"Notes for the invoice\r\n.\r\n..leading dots\r\n\tTabbed\r\n\r\n"
                  + b"A long line " * 12 + b"\r\nprice = 5 \xe9\r\n")
    notes = write(os.path.join(work, "notes.txt"), notes_text)
    # Written here, a text file ends its lines with LF alone.
    readme = write(os.path.join(work, "readme.txt"), b"First line\n\nThird line = 3\nlast line\n")
    body_lines = ["Dear John,", "", ".", "Caf\xe9 total: 100.00", "Thank you."]
    body = write(os.path.join(work, "body.txt"), "\n".join(body_lines).encode("latin-1") + b"\n")
    send(tool, port, "--from", "sales@bexa.example|Bexa Sales", "--to", "buyer@example.org|Smith, John",
         "--cc", "cc1@example.org|Ann Lee", "--cc", "cc2@example.org|", "--bcc", "hidden@example.org|Hidden",
         "--subject", "Invoice 1001", "--priority", "high", "--receipt", "--charset", "iso",
         "--body-file", body, "--attach", pdf, "--attach", notes, "--attach", readme, "--attach", exact)

    content, sender, recipients = received(inbox, 1)
    check(sender == "sales@bexa.example", f"envelope sender {sender!r}")
    check(recipients == ["buyer@example.org", "cc1@example.org", "cc2@example.org", "hidden@example.org"],
          f"envelope recipients {recipients!r}")
    check(b"hidden" not in content.lower(), "the blind copy shows in the message")

    message = email.message_from_bytes(content, policy=email.policy.default)
    check(message["From"].addresses[0].addr_spec == "sales@bexa.example", f"From {message['From']!r}")
    check(message["From"].addresses[0].display_name == "Bexa Sales", f"From name {message['From']!r}")
    to = message["To"].addresses
    check(len(to) == 1 and to[0].display_name == "Smith, John" and to[0].addr_spec == "buyer@example.org",
          f"To {message['To']!r}")
    cc = [a.addr_spec for a in message["CC"].addresses]
    check(cc == ["cc1@example.org", "cc2@example.org"], f"CC {cc!r}")
    check(message["Bcc"] is None, "a Bcc header was sent")
    check(message["Subject"] == "Invoice 1001", f"Subject {message['Subject']!r}")
    check(message["X-Priority"] == "1", f"X-Priority {message['X-Priority']!r}")
    check(message["Return-Receipt-To"] == "<sales@bexa.example>", "Return-Receipt-To")
    check(message["Date"] is None and message["Message-ID"] is None, "Date or Message-ID written")
    check(message.get_content_type() == "multipart/mixed", message.get_content_type())
    check(not message.defects, f"defects {message.defects!r}")

    parts = list(message.iter_parts())
    check(len(parts) == 5, f"{len(parts)} parts")
    text = parts[0]
    check(text.get_content_type() == "text/plain" and text.get_content_charset() == "iso-8859-1",
          f"text part {text['Content-Type']!r}")
    decoded = text.get_payload(decode=True).replace(b"\r\n", b"\n").rstrip(b"\n")
    check(decoded == "\n".join(body_lines).encode("latin-1"), f"body {decoded!r}")

    # A text part travels with CR LF line ends; the LF-only file is compared with them made LF.
    expected = [("Invoice 1001.pdf", "application/pdf", "base64", pdf, False),
                ("notes.txt", "text/plain", "quoted-printable", notes, False),
                ("readme.txt", "text/plain", "quoted-printable", readme, True),
                ("block.bin", "application/octet-stream", "base64", exact, False)]
    for part, (name, content_type, transfer, path, lf_only) in zip(parts[1:], expected):
        with open(path, "rb") as f:
            original = f.read()
        check(part.get_filename() == name, f"file name {part.get_filename()!r}")
        check(part.get_content_type() == content_type, f"{name}: {part.get_content_type()}")
        check(part["Content-Transfer-Encoding"] == transfer, f"{name}: {part['Content-Transfer-Encoding']}")
        decoded = part.get_payload(decode=True)
        if lf_only:
            decoded = decoded.replace(b"\r\n", b"\n")
        check(decoded == original, f"{name} does not decode to its bytes: {decoded!r}")


def uudecode_blocks(text):
    """The files of uuencoded blocks in a message text: {name: bytes}."""
    files, lines, pos = {}, text.split(b"\r\n"), 0
    while pos < len(lines):
        if lines[pos].startswith(b"begin 600 "):
            name = lines[pos][len(b"begin 600 "):].decode()
            data = b""
            pos += 1
            while lines[pos] != b"`":
                data += binascii.a2b_uu(lines[pos])
                pos += 1
            check(lines[pos + 1] == b"end", f"{name}: no end line")
            files[name] = data
        pos += 1
    return files


def check_uuencode(tool, port, inbox, work):
    first = write(os.path.join(work, "Data.BIN"), bytes(range(256)) * 4)
    second = write(os.path.join(work, "fourteen.dat"), b"fourteen bytes")
    body = write(os.path.join(work, "uubody.txt"), b"Two files follow.\n")
    send(tool, port, "--from", "sales@bexa.example", "--to", "buyer@example.org|Buyer",
         "--priority", "low", "--encoding", "uu", "--body-file", body, "--attach", first, "--attach", second)

    content, _, recipients = received(inbox, 2)
    check(recipients == ["buyer@example.org"], f"uu recipients {recipients!r}")
    message = email.message_from_bytes(content, policy=email.policy.default)
    check(message["X-Encoding"] == "UUENCODE", f"X-Encoding {message['X-Encoding']!r}")
    check(message["Mime-Version"] is None, "Mime-Version in a uuencoded message")
    check(message["X-Priority"] == "5", f"X-Priority {message['X-Priority']!r}")
    files = uudecode_blocks(content)
    with open(first, "rb") as f:
        check(files.get("data.bin") == f.read(), "data.bin does not decode")
    check(files.get("fourteen.dat") == b"fourteen bytes", "fourteen.dat does not decode")


def main():
    tool = sys.argv[1]
    with tempfile.TemporaryDirectory() as inbox, tempfile.TemporaryDirectory() as work:
        port, _, stop = smtp_server.start(inbox)
        try:
            check_mime(tool, port, inbox, work)
            check_uuencode(tool, port, inbox, work)
        finally:
            stop()
    for failure in failures:
        print(failure)
    print(f"{len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
