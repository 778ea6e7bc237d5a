"""Sends messages with the SMTP client to a local aiosmtpd and checks what arrived with
Python's email package: headers, recipients (BCC only in the envelope) and attachments
that decode to the original bytes; a table of outcomes (what the client reported beside
what the server stored) and a table of messages that must read as they were written.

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


def run(tool, port, *options):
    """The client's report: "sent", or the failure's class and text."""
    result = subprocess.run([tool, "--server", "127.0.0.1", "--port", str(port), "--timeout", "10", *options],
                            capture_output=True)
    return "sent" if result.returncode == 0 else result.stderr.decode("utf-8", "replace").strip()


def send(tool, port, *options):
    outcome = run(tool, port, *options)
    check(outcome == "sent", f"send failed: {outcome!r}")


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
    check(message["Date"] is not None and message["Message-ID"] is not None, "Date or Message-ID missing")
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

    # 8-bit text makes the message quoted-printable; the blocks travel escaped within it.
    text = "Summe \x80 12,50\n".encode("latin-1")
    body = write(os.path.join(work, "uubody8.txt"), text)
    send(tool, port, "--from", "sales@bexa.example", "--to", "buyer@example.org", "--encoding", "uu",
         "--body-file", body, "--attach", first)
    content, _, _ = received(inbox, 3)
    message = email.message_from_bytes(content, policy=email.policy.default)
    check(message.get_content_charset() == "windows-1252", f"uu text charset {message.get_content_charset()!r}")
    decoded = message.get_payload(decode=True).replace(b"\r\n", b"\n")
    check(decoded.startswith(text), f"uu text {decoded[:40]!r}")
    with open(first, "rb") as f:
        check(uudecode_blocks(decoded.replace(b"\n", b"\r\n")).get("data.bin") == f.read(),
              "data.bin does not decode from quoted-printable text")


def check_outcomes(tool, port, handler, inbox, work):
    """Rows: name, late answer to the final dot (s), options, reported outcome, stored."""
    long_line = write(os.path.join(work, "long line.txt"), b"first\r\n" + b"x" * 30000 + b"\r\nlast\r\n")
    missing = os.path.join(work, "missing.pdf")
    body = write(os.path.join(work, "short.txt"), b"Invoice 1001 is attached.\n")
    unknown = " before the server confirmed the message; it may have been delivered"
    rows = [
        ("final dot answered after the time-out", 2, ["--timeout", "1"],
         "ETimedOutError: Operation timed out" + unknown, True),
        ("cancel while quitting", 0, ["--cancel-at-quitting"], "sent", True),
        ("missing attachment", 0, ["--attach", missing],
         f'EMIMEError: Cannot attach "{missing}": the file cannot be read', False),
        ("text attachment with a 30,000-byte line", 0, ["--attach", long_line],
         f'EMIMEError: Cannot attach "{long_line}": Paragraph is too large', False),
    ]
    for name, delay, options, outcome, stored in rows:
        handler.delay = delay
        before = handler.count
        reported = run(tool, port, "--from", "sales@bexa.example", "--to", "buyer@example.org",
                       "--body-file", body, *options)
        if delay:
            # The server answers after the client gave up; wait until it has saved.
            handler.received.wait(delay + 5)
        handler.received.clear()
        handler.delay = 0
        check(reported == outcome, f"{name}: reported {reported!r}, expected {outcome!r}")
        check((handler.count > before) == stored, f"{name}: server stored {handler.count - before} messages")
    handler.received.clear()


def plain_text(message):
    """The decoded text part without its final line end, lines ending in LF."""
    part = message.get_body(preferencelist=("plain",))
    return part.get_content().replace("\r\n", "\n").rstrip("\n"), part


def check_readability(tool, port, handler, inbox, work):
    """Each row sends one message; what Python's email package reads back must be what was given."""
    cp1252 = "Total \x80 100,00 \x93quoted\x94 \x96 dash\nsecond line".encode("latin-1")
    latin1 = "Caf\xe9 na\xefve \xa3 5".encode("latin-1")
    long_line = " ".join(["word"] * 400) + "x" * 1200
    pdf = write(os.path.join(work, "Rechnung M\u00e4rz \u20ac.pdf"), bytes(range(256)) * 3)
    cyrillic = write(os.path.join(work, "\u0421\u0447\u0451\u0442 1001.pdf"), b"%PDF-1.4 fake")
    overview = write(os.path.join(work, "\u00dcbersicht.txt"), "Gr\u00fc\u00dfe\r\n".encode("utf-8"))
    unended = write(os.path.join(work, "unended.txt"), b"line one\r\nline two = 2")
    long_subject = "Invoice 1001 " + " ".join(f"item{i}" for i in range(90))
    rows = [
        # name, options, expected text, charset, subject, To display name, attachments
        ("windows-1252 text", ["--body-bytes", cp1252], cp1252.decode("cp1252"), "windows-1252", None, None, []),
        ("iso-8859-1 text", ["--body-bytes", latin1], latin1.decode("latin-1"), "iso-8859-1", None, None, []),
        ("ascii text stays us-ascii", ["--body-bytes", b"Plain text."], "Plain text.", "us-ascii", None, None, []),
        ("subject and display name outside ASCII",
         ["--subject", "Rechnung M\xe4rz \x80".encode("latin-1"), "--to", "buyer@example.org|J\xfcrgen M\xfcller, GmbH".encode("latin-1"),
          "--body-bytes", b"Hello"],
         "Hello", "us-ascii", "Rechnung M\u00e4rz \u20ac", "J\u00fcrgen M\u00fcller, GmbH", []),
        ("file names outside ASCII", ["--body-bytes", b"Files", "--attach", pdf, "--attach", cyrillic, "--attach", overview],
         "Files", "us-ascii", None, None, [pdf, cyrillic, overview]),
        ("body line over 998 characters", ["--body-bytes", long_line.encode()], long_line, "us-ascii", None, None, []),
        ("long subject", ["--subject", long_subject, "--body-bytes", b"Folded"], "Folded", "us-ascii", long_subject,
         None, []),
        ("text attachment without a final line end", ["--body-bytes", b"See file", "--attach", unended],
         "See file", "us-ascii", None, None, [unended]),
    ]
    for name, options, text, charset, subject, to_name, attachments in rows:
        before = handler.count
        options = list(options)
        if "--body-bytes" in options:
            at = options.index("--body-bytes")
            options[at:at + 2] = ["--body-file", write(os.path.join(work, "row body.txt"), options[at + 1] + b"\n")]
        if "--to" not in options:
            options += ["--to", "buyer@example.org|Buyer"]
        reported = run(tool, port, "--from", "sales@bexa.example|Bexa Sales", *options)
        check(reported == "sent", f"{name}: {reported!r}")
        if handler.count != before + 1:
            failures.append(f"{name}: nothing stored")
            continue
        content, _, _ = received(inbox, handler.count)
        message = email.message_from_bytes(content, policy=email.policy.default)
        check(not message.defects, f"{name}: defects {message.defects!r}")
        check(all(len(line) <= 998 for line in content.split(b"\r\n")), f"{name}: a line over 998 characters")
        header = content.split(b"\r\n\r\n", 1)[0]
        check(all(len(line) <= 78 for line in header.split(b"\r\n")), f"{name}: a header line over 78 characters")
        decoded, part = plain_text(message)
        check(decoded == text, f"{name}: text {decoded[:60]!r}")
        check(part.get_content_charset() == charset, f"{name}: charset {part.get_content_charset()!r}")
        if subject is not None:
            check(message["Subject"] == subject, f"{name}: subject {message['Subject']!r}")
        if to_name is not None:
            to = message["To"].addresses
            check(len(to) == 1 and to[0].display_name == to_name, f"{name}: To {to!r}")
        files = [p for p in message.iter_attachments()] if message.is_multipart() else []
        check(len(files) == len(attachments), f"{name}: {len(files)} attachments")
        for part, path in zip(files, attachments):
            with open(path, "rb") as f:
                original = f.read()
            check(part.get_filename() == os.path.basename(path), f"{name}: file name {part.get_filename()!r}")
            check(part.get_payload(decode=True) == original, f"{name}: {part.get_filename()!r} does not decode")

    before = handler.count
    reported = run(tool, port, "--from", "sales@bexa.example", "--to", "a@example.org,b@example.org|Two")
    check(reported.startswith("EMailError: Invalid e-mail address"), f"comma inside an address: {reported!r}")
    check(handler.count == before, "comma inside an address: a message was stored")


def main():
    tool = sys.argv[1]
    with tempfile.TemporaryDirectory() as inbox, tempfile.TemporaryDirectory() as work:
        port, handler, stop = smtp_server.start(inbox)
        try:
            check_mime(tool, port, inbox, work)
            check_uuencode(tool, port, inbox, work)
            check_outcomes(tool, port, handler, inbox, work)
            check_readability(tool, port, handler, inbox, work)
        finally:
            stop()
    for failure in failures:
        print(failure)
    print(f"{len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
