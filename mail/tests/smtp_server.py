"""A local aiosmtpd server on 127.0.0.1 that saves each message it receives.

As a module: start(folder) returns (port, stop). As a program: prints the port on the
first line of its output and serves until its standard input closes. Message n is saved
as n.eml (the data as received, dots removed) and n.envelope (sender, then one recipient
a line).
"""
import asyncio
import os
import sys
import threading

from aiosmtpd.smtp import SMTP


class SavingHandler:
    def __init__(self, folder):
        self.folder = folder
        self.count = 0
        self.received = threading.Event()
        # Seconds the answer to the end of a message waits after it was saved.
        self.delay = 0

    async def handle_DATA(self, server, session, envelope):
        self.count += 1
        stem = os.path.join(self.folder, str(self.count))
        with open(stem + ".eml", "wb") as f:
            f.write(envelope.content)
        with open(stem + ".envelope", "w", encoding="utf-8") as f:
            f.write("\n".join([envelope.mail_from or ""] + list(envelope.rcpt_tos)) + "\n")
        self.received.set()
        await asyncio.sleep(self.delay)
        return "250 Message accepted for delivery"


def start(folder):
    """Serves on a free port in a thread; returns (port, handler, stop)."""
    handler = SavingHandler(folder)
    loop = asyncio.new_event_loop()
    server = loop.run_until_complete(loop.create_server(
        lambda: SMTP(handler, data_size_limit=None, hostname="aiosmtpd.local"), "127.0.0.1", 0))
    port = server.sockets[0].getsockname()[1]
    thread = threading.Thread(target=loop.run_forever, daemon=True)
    thread.start()

    def stop():
        server.close()
        loop.call_soon_threadsafe(loop.stop)
        thread.join()

    return port, handler, stop


def main():
    port, _, stop = start(sys.argv[1])
    print(port, flush=True)
    sys.stdin.read()
    stop()


if __name__ == "__main__":
    main()
