"""Sends with the SMTP client to a local aiosmtpd that speaks STARTTLS or TLS and asks for
a login, on a certificate from a test authority made here; checks what the client
reported, what the server stored (Python's email package) and that the password shows in
no transcript.

Usage: smtp_security_test.py SEND_TOOL
"""
import asyncio
import email
import email.policy
import email.utils
import os
import socket
import ssl
import subprocess
import sys
import tempfile
import threading
import time

import trustme
from aiosmtpd.smtp import SMTP, AuthResult

USER = "sales@bexa.example"
PASSWORD = "S3cret-pa55 word"

failures = []


def check(condition, text):
    if not condition:
        failures.append(text)


class Handler:
    def __init__(self):
        self.messages = []
        self.connections = 0

    async def handle_DATA(self, server, session, envelope):
        self.messages.append((envelope.content, session.authenticated))
        return "250 Message accepted for delivery"


def authenticate(server, session, envelope, mechanism, data):
    return AuthResult(success=data.login == USER.encode() and data.password == PASSWORD.encode(), handled=False)


class Server:
    """aiosmtpd on 127.0.0.1 in a thread: implicit TLS, STARTTLS or plain."""

    def __init__(self, certificate, mode, **options):
        self.handler = Handler()
        context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        certificate.configure_cert(context)
        self.loop = asyncio.new_event_loop()
        handler = self.handler

        class Counting(SMTP):
            def connection_made(self, transport):
                handler.connections += 1
                super().connection_made(transport)

        parameters = dict(hostname="mail.bexa.test", authenticator=authenticate, auth_required=True, **options)
        if mode == "starttls":
            parameters.update(tls_context=context, require_starttls=True)
        self.server = self.loop.run_until_complete(self.loop.create_server(
            lambda: Counting(self.handler, **parameters), "127.0.0.1", 0,
            ssl=context if mode == "tls" else None))
        self.port = self.server.sockets[0].getsockname()[1]
        self.thread = threading.Thread(target=self.loop.run_forever, daemon=True)
        self.thread.start()

    def stop(self):
        self.server.close()
        self.loop.call_soon_threadsafe(self.loop.stop)
        self.thread.join()


class ClosingServer:
    """TLS from the start on 127.0.0.1: answers up to DATA, then closes the connection after
    a few lines of the message."""

    def __init__(self, certificate):
        self.context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        certificate.configure_cert(self.context)
        self.listener = socket.socket()
        self.listener.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 16384)
        self.listener.bind(("127.0.0.1", 0))
        self.listener.listen(1)
        self.port = self.listener.getsockname()[1]
        self.data_lines = 0
        self.thread = threading.Thread(target=self.serve, daemon=True)
        self.thread.start()

    def serve(self):
        raw, _ = self.listener.accept()
        with self.context.wrap_socket(raw, server_side=True) as connection:
            reader = connection.makefile("rb")
            connection.sendall(b"220 mail.bexa.test ready\r\n")
            for line in reader:
                if line.strip().upper() == b"DATA":
                    connection.sendall(b"354 Go ahead\r\n")
                    for _ in range(5):
                        reader.readline()
                        self.data_lines += 1
                    return
                connection.sendall(b"250 OK\r\n")

    def stop(self):
        self.thread.join(timeout=30)
        self.listener.close()


def send(tool, work, server, port, security, authorities, user=USER, password=PASSWORD, subject="Invoice 1001",
         extra=()):
    """The client's report ("sent", or the failure's class and text) and its transcript."""
    transcript = os.path.join(work, "transcript.log")
    if os.path.exists(transcript):
        os.remove(transcript)
    options = ["--server", server, "--port", str(port), "--timeout", "10", "--security", security,
               "--from", "sales@bexa.example|Bexa Sales", "--to", "buyer@example.org|Buyer",
               "--subject", subject, "--transcript", transcript, *extra]
    if user:
        options += ["--user", user]
    environment = dict(os.environ, SSL_CERT_FILE=authorities, SSL_CERT_DIR=os.path.join(work, "no-such-folder"))
    result = subprocess.run([tool, *options], input=(password + "\n").encode(), capture_output=True,
                            env=environment, timeout=60)
    outcome = "sent" if result.returncode == 0 else result.stderr.decode("utf-8", "replace").strip()
    log = open(transcript, "rb").read() if os.path.exists(transcript) else b""
    return outcome, log


def check_no_password(log, case):
    import base64
    secrets = [PASSWORD.encode(), base64.b64encode(PASSWORD.encode()),
               base64.b64encode(b"\0" + USER.encode() + b"\0" + PASSWORD.encode())]
    check(not any(secret in log for secret in secrets), f"{case}: the password is in the transcript")


def main():
    tool = sys.argv[1]
    authority = trustme.CA()
    stranger = trustme.CA()
    certificate = authority.issue_cert("localhost")
    with tempfile.TemporaryDirectory() as work:
        trusted = os.path.join(work, "authority.pem")
        authority.cert_pem.write_to_path(trusted)
        untrusted = os.path.join(work, "stranger.pem")
        stranger.cert_pem.write_to_path(untrusted)

        refused_cert = "ESecurityError: The server's certificate is not trusted"
        cases = [
            # name, server mode, server options, client host, security, authorities, user, password, outcome
            ("STARTTLS with AUTH PLAIN", "starttls", {}, "localhost", "starttls", trusted, USER, PASSWORD, "sent"),
            ("STARTTLS with AUTH LOGIN", "starttls", {"auth_exclude_mechanism": ["PLAIN"]}, "localhost", "starttls",
             trusted, USER, PASSWORD, "sent"),
            # aiosmtpd takes a connection encrypted from the start for a plain one.
            ("TLS from the start", "tls", {"auth_require_tls": False}, "localhost", "tls", trusted, USER, PASSWORD,
             "sent"),
            ("certificate from an unknown authority", "starttls", {}, "localhost", "starttls", untrusted, USER,
             PASSWORD, refused_cert),
            ("TLS, unknown authority", "tls", {}, "localhost", "tls", untrusted, USER, PASSWORD, refused_cert),
            ("certificate for another name", "starttls", {}, "127.0.0.1", "starttls", trusted, USER, PASSWORD,
             "ESecurityError: The server's certificate is not made out to 127.0.0.1"),
            ("STARTTLS chosen, not offered", "plain", {"auth_require_tls": False}, "localhost", "starttls", trusted,
             USER, PASSWORD, "ESecurityError: The server does not offer STARTTLS"),
            ("login on a plain connection", "plain", {"auth_require_tls": False}, "localhost", "none", trusted,
             USER, PASSWORD, "ESecurityError: A login is only sent over an encrypted connection"),
            ("wrong password", "starttls", {}, "localhost", "starttls", trusted, USER, "wrong " + PASSWORD,
             "ELoginError: The server refused the user name or password."),
        ]
        for name, mode, options, host, security, authorities, user, password, expected in cases:
            server = Server(certificate, mode, **options)
            try:
                outcome, log = send(tool, work, host, server.port, security, authorities, user, password)
            finally:
                server.stop()
            check(outcome.startswith(expected), f"{name}: {outcome!r}, expected {expected!r}")
            check_no_password(log, name)
            check(b"wrong" not in log, f"{name}: the wrong password is in the transcript")
            stored = server.handler.messages
            if expected == "sent":
                check(len(stored) == 1 and stored[0][1], f"{name}: stored {len(stored)} messages")
                check(b"AUTH" in log and b"STARTTLS" in log if security == "starttls" else True,
                      f"{name}: transcript {log!r}")
            else:
                check(not stored, f"{name}: the server stored a message")
            if name == "login on a plain connection":
                check(server.handler.connections == 0, f"{name}: the client connected")

        # A server that closes the encrypted connection while a large message is written: not
        # delivered, and the client says so.
        body = os.path.join(work, "large-body.txt")
        with open(body, "w") as f:
            f.write(("x" * 70 + "\n") * 45000)
        server = ClosingServer(certificate)
        try:
            outcome, _ = send(tool, work, "localhost", server.port, "tls", trusted, user=None,
                              extra=("--body-file", body))
        finally:
            server.stop()
        expected = ("ESocketError: The server closed the connection while the message was being sent; "
                    "it was not delivered.")
        check(outcome == expected, f"closed while writing: {outcome!r}")
        check(server.data_lines == 5, f"closed while writing: the server read {server.data_lines} lines")

        # Two sends: each message has a Date in the sender's zone and a Message-ID of its own.
        server = Server(certificate, "starttls")
        try:
            before = time.time()
            for subject in ("Invoice 1", "Invoice 2"):
                outcome, _ = send(tool, work, "localhost", server.port, "starttls", trusted, subject=subject)
                check(outcome == "sent", f"stamped send: {outcome!r}")
            after = time.time()
        finally:
            server.stop()
        ids = []
        for content, _ in server.handler.messages:
            message = email.message_from_bytes(content, policy=email.policy.default)
            check(len(message.get_all("Date", [])) == 1, "one Date header")
            check(len(message.get_all("Message-ID", [])) == 1, "one Message-ID header")
            date = email.utils.parsedate_to_datetime(str(message["Date"]))
            check(before - 2 <= date.timestamp() <= after + 2, f"Date {message['Date']!r} is not the time of sending")
            local_offset = time.localtime(date.timestamp()).tm_gmtoff
            check(date.utcoffset().total_seconds() == local_offset, f"Date {message['Date']!r} not in local time")
            message_id = str(message["Message-ID"]).strip()
            check(message_id.startswith("<") and message_id.endswith("@bexa.example>"),
                  f"Message-ID {message_id!r}")
            ids.append(message_id)
        check(len(ids) == 2 and ids[0] != ids[1], f"Message-IDs {ids!r}")

    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
