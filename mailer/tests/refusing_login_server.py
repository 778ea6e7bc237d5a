"""An SMTP server on 127.0.0.1 that speaks TLS from the start, on a certificate for
localhost from a test authority made here, and refuses every login. Writes the authority's
certificate to the file given, prints its port as the first line of its output, then
"refused" for each login it refused, and serves until its standard input closes.

Usage: refusing_login_server.py AUTHORITY_FILE
"""
import asyncio
import ssl
import sys
import threading

import trustme
from aiosmtpd.smtp import SMTP, AuthResult


class Handler:
    async def handle_DATA(self, server, session, envelope):
        return "250 Message accepted for delivery"


def refuse(server, session, envelope, mechanism, data):
    print("refused", flush=True)
    return AuthResult(success=False, handled=False)


def main():
    authority = trustme.CA()
    authority.cert_pem.write_to_path(sys.argv[1])
    context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    authority.issue_cert("localhost").configure_cert(context)
    loop = asyncio.new_event_loop()
    # aiosmtpd takes a connection encrypted from the start for a plain one.
    server = loop.run_until_complete(loop.create_server(
        lambda: SMTP(Handler(), hostname="mail.bexa.test", authenticator=refuse, auth_required=True,
                     auth_require_tls=False),
        "127.0.0.1", 0, ssl=context))
    print(server.sockets[0].getsockname()[1], flush=True)
    threading.Thread(target=loop.run_forever, daemon=True).start()
    sys.stdin.read()
    loop.call_soon_threadsafe(loop.stop)


if __name__ == "__main__":
    main()
