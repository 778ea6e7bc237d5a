"""Mails invoices of a log written here byte by byte to a local aiosmtpd, the way the
mailer does, and checks what arrived with Python's email package: headers, recipients and
a body whose total is the one computed here from the log's amounts; the batch report;
that a refused or silent server leaves every invoice not sent; and that two batches of one
log, and a batch of the year's log after the month's, mail each invoice once.

Usage: mailer_roundtrip_test.py MAILER_SEND_TOOL
"""
import email
import email.policy
import os
import socket
import subprocess
import sys
import tempfile
import threading
from decimal import Decimal, ROUND_HALF_EVEN

source = os.environ["BEXA_SOURCE_DIR"]
sys.path.insert(0, os.path.join(source, "tests"))
sys.path.insert(0, os.path.join(source, "mail", "tests"))
import invoice_records as records  # noqa: E402
import smtp_server  # noqa: E402

failures = []


def check(condition, text):
    if not condition:
        failures.append(text)


def invoice(number, bill_to, shipping=0.0, credit=0.0, notations="", date=records.when(1998, 12, 14)):
    return records.invoice(number, date, (bill_to[0], bill_to[1:]),
                           seller=("Bexa Shop", ["1 Main Street", "Springfield"]),
                           shipping=shipping, credit=credit, notations=notations)


def item(number, quantity, cost, tax1=0.0):
    return records.item(number, "P-1", "Widget", "A widget", quantity, cost, tax1)


def cents(value):
    return Decimal(value).quantize(Decimal("0.01"), rounding=ROUND_HALF_EVEN)


# number: (bill-to block, shipping, credit, notations, items as (quantity, cost, tax1))
INVOICES = {
    "M-1": (["Ann Lee", "Acme", "ann@example.com"], 5.0, 10.0, "", [(2, 12.5, 0), (1, 100, 10)]),
    "M-2": (["Bob Roe", "Beta", "PO Box 9"], 0.0, 0.0, "", [(1, 50, 0)]),
    "M-3": (["Cy Doe", "cy@example.org"], 0.0, -10.0, "Price in \u20ac", [(1, 200, 0)]),
}


def expected_due(number):
    _, shipping, credit, _, items = INVOICES[number]
    subtotal = sum(cents(Decimal(q) * Decimal(c)) for q, c, _ in items)
    taxes = sum(cents(Decimal(q) * Decimal(c) * Decimal(t) / 100) for q, c, t in items)
    total = subtotal + taxes + cents(shipping)
    taken = cents(credit) if credit > 0 else cents(total * Decimal(-credit) / 100)
    return total - taken


def write_log(folder):
    log, items = [], []
    for number, (bill_to, shipping, credit, notations, lines) in INVOICES.items():
        log.append(invoice(number, bill_to, shipping, credit, notations))
        items += [item(number, q, c, t) for q, c, t in lines]
    with open(os.path.join(folder, "12-1998.bwl"), "wb") as f:
        f.write(b"".join(log))
    with open(os.path.join(folder, "12-1998.bwi"), "wb") as f:
        f.write(b"".join(items))


def run(tool, folder, port, what, cc="", timeout="10", log="12-1998.bwl"):
    result = subprocess.run([tool, folder, log, str(port), timeout, cc, what],
                            capture_output=True, timeout=60)
    check(result.returncode == 0, f"{what}: tool ended with {result.returncode}: {result.stderr!r}")
    return result.stdout.decode("cp1252").splitlines()


def subjects(inbox, count):
    return [received(inbox, n)[0]["Subject"] for n in range(1, count + 1)]


def batches_of_one_invoice_set(tool, work):
    """Two mailers' Send All of one month's log at once, then Send All of the year's log the
    wizard filed the same invoices into: each invoice reaches its customer once, and every
    listed invoice has its line in each report."""
    folder = os.path.join(work, "shared")
    inbox = os.path.join(work, "batches")
    os.mkdir(folder)
    os.mkdir(inbox)
    numbers = [str(n) for n in range(2001, 2031)]
    log = b"".join(invoice(n, ["Ann Lee", f"ann{n}@example.com"], date=records.when(2026, 11, 3, 9, int(n) % 60))
                   for n in numbers)
    lines = b"".join(item(n, 1, 10) for n in numbers)
    for name in ("11-2026", "2026"):
        with open(os.path.join(folder, name + ".bwl"), "wb") as f:
            f.write(log)
        with open(os.path.join(folder, name + ".bwi"), "wb") as f:
            f.write(lines)
    port, handler, stop = smtp_server.start(inbox)
    # Each message is confirmed a moment after it arrived, so the two batches overlap.
    handler.delay = 0.02
    try:
        tools = [subprocess.Popen([tool, folder, "11-2026.bwl", str(port), "10", "", "--batch-recorded"],
                                  stdout=subprocess.PIPE, stderr=subprocess.PIPE) for _ in range(2)]
        reports = []
        for started in tools:
            out, err = started.communicate(timeout=120)
            check(started.returncode == 0, f"batch ended with {started.returncode}: {err!r}")
            reports.append(out.decode("cp1252").splitlines())
        mailed = subjects(inbox, handler.count)
        for n in numbers:
            check(mailed.count(f"Invoice {n}") == 1, f"invoice {n} mailed {mailed.count(f'Invoice {n}')} times")
            told = [line for report in reports for line in report if line.endswith(": " + n)]
            check(sorted(told) == [" Left out (sent before): " + n, " Successfully sent Invoice: " + n],
                  f"invoice {n}: report lines {told!r}")
        before = handler.count
        year = run(tool, folder, port, "--batch-recorded", log="2026.bwl")
        check(handler.count == before, f"the year's log mailed {handler.count - before} invoices again")
        check(year[1:-2] == [" Left out (sent before): " + n for n in numbers], f"year's report {year!r}")
    finally:
        stop()


def received(inbox, n):
    with open(os.path.join(inbox, f"{n}.eml"), "rb") as f:
        message = email.message_from_bytes(f.read(), policy=email.policy.default)
    with open(os.path.join(inbox, f"{n}.envelope"), encoding="utf-8") as f:
        envelope = f.read().splitlines()
    return message, envelope


def check_message(message, envelope, number, address, cc=None):
    check(message["Subject"] == f"Invoice {number}", f"{number}: subject {message['Subject']!r}")
    check(address in str(message["To"]), f"{number}: To {message['To']!r}")
    check("seller@example.com" in str(message["From"]), f"{number}: From {message['From']!r}")
    check(envelope[0] == "seller@example.com", f"{number}: envelope sender {envelope[0]!r}")
    wanted = [address] + ([cc] if cc else [])
    check(sorted(envelope[1:]) == sorted(wanted), f"{number}: recipients {envelope[1:]!r}")
    if cc:
        check(cc in str(message["Cc"]), f"{number}: Cc {message['Cc']!r}")
    else:
        check(message["Cc"] is None, f"{number}: a copy went to {message['Cc']!r}")
    part = message.get_body(("plain",)) if message.is_multipart() else message
    body = part.get_content().splitlines()
    check(body[0] == "Bexa Shop", f"{number}: first line {body[0]!r}")
    total = [line for line in body if line.startswith("Total Due:")]
    check(len(total) == 1, f"{number}: total lines {total!r}")
    if total:
        check(len(total[0]) == 50, f"{number}: total not in column 50: {total[0]!r}")
        check(total[0].endswith(f"${expected_due(number):,}"),
              f"{number}: total {total[0]!r}, log says {expected_due(number)}")
    return body


def silent_server():
    """Accepts connections and never answers; returns (port, stop)."""
    listener = socket.socket()
    listener.bind(("127.0.0.1", 0))
    listener.listen(8)
    held = []

    def serve():
        while True:
            try:
                held.append(listener.accept()[0])
            except OSError:
                return

    threading.Thread(target=serve, daemon=True).start()

    def stop():
        listener.close()
        for connection in held:
            connection.close()

    return listener.getsockname()[1], stop


def closed_port():
    probe = socket.socket()
    probe.bind(("127.0.0.1", 0))
    port = probe.getsockname()[1]
    probe.close()
    return port


def main():
    tool = sys.argv[1]
    with tempfile.TemporaryDirectory() as work:
        folder = os.path.join(work, "program")
        inbox = os.path.join(work, "inbox")
        os.mkdir(folder)
        os.mkdir(inbox)
        write_log(folder)
        port, handler, stop = smtp_server.start(inbox)
        try:
            check(run(tool, folder, port, "M-1", cc="boss@example.com") == ["sent"], "M-1 not sent")
            check_message(*received(inbox, 1), "M-1", "ann@example.com", cc="boss@example.com")

            report = run(tool, folder, port, "--batch")
            check(len(report) == 6 and report[0].startswith("Batch Invoice Mailing: "), f"report {report!r}")
            check(report[1:] == [" Successfully sent Invoice: M-1", " Could not send Invoice: M-2",
                                 " Successfully sent Invoice: M-3", "",
                                 "See the Sent Invoice log for more details."], f"report {report[1:]!r}")
            check(handler.count == 3, f"{handler.count} messages arrived, 3 expected")
            check_message(*received(inbox, 2), "M-1", "ann@example.com")
            body = check_message(*received(inbox, 3), "M-3", "cy@example.org")
            check("{Price in \u20ac}" in body, f"M-3: notations {body[12:14]!r}")
        finally:
            stop()

        for name, (port, stop) in (("refused", (closed_port(), lambda: None)), ("silent", silent_server())):
            try:
                single = run(tool, folder, port, "M-1", timeout="1")
                check(len(single) == 1 and single[0].startswith("not sent: "), f"{name}: {single!r}")
                if name == "silent":
                    check("timed out" in single[0].lower(), f"{name}: {single!r}")
                report = run(tool, folder, port, "--batch", timeout="1")
                check(not any("Successfully" in line for line in report), f"{name}: {report!r}")
                check(report.count(" Could not send Invoice: M-1") == 1
                      and report.count(" Could not send Invoice: M-3") == 1, f"{name}: {report!r}")
            finally:
                stop()
        batches_of_one_invoice_set(tool, work)
    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
