#!/usr/bin/python3
"""The tests' mail server: aiosmtpd on one free port of 127.0.0.1 and ::1, recording every message.

usage: smtpserver.py FOLDER
Writes FOLDER/port when it listens and appends one JSON line per accepted message to
FOLDER/messages.jsonl: the EHLO name, the authenticated user and
mechanism, the sender, the receivers and the data.
Accepts AUTH LOGIN, PLAIN and CRAM-MD5 for the account in ACCOUNTS; plain text, no TLS.
"""
import asyncio
import hashlib
import hmac
import json
import os
import socket
import sys

from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword

ACCOUNTS = {b"tester": b"s3cret pass"}


class Login:
    """Who logged in, and how."""

    def __init__(self, login, mechanism):
        self.login = login
        self.mechanism = mechanism


def authenticator(server, session, envelope, mechanism, auth_data):
    if isinstance(auth_data, LoginPassword) and ACCOUNTS.get(auth_data.login) == auth_data.password:
        return AuthResult(success=True, auth_data=Login(auth_data.login, mechanism))
    return AuthResult(success=False, handled=False)


class Recorder:
    def __init__(self, folder):
        self.path = os.path.join(folder, "messages.jsonl")

    async def auth_CRAM__MD5(self, server, args):
        challenge = "<%d.%d@orlix.test>" % (os.getpid(), id(server))
        answer = await server.challenge_auth(challenge)
        if not isinstance(answer, bytes) or b" " not in answer:
            return AuthResult(success=False, handled=False)
        user, digest = answer.rsplit(b" ", 1)
        secret = ACCOUNTS.get(user)
        expected = secret and hmac.new(secret, challenge.encode(), hashlib.md5).hexdigest().encode()
        if not expected or not hmac.compare_digest(expected, digest):
            return AuthResult(success=False, handled=False)
        return AuthResult(success=True, auth_data=Login(user, "CRAM-MD5"))

    async def handle_DATA(self, server, session, envelope):
        auth = session.auth_data
        record = {
            "ehlo": session.host_name,
            "user": auth.login.decode("latin-1") if auth is not None else "",
            "mechanism": auth.mechanism if auth is not None else "",
            "sender": envelope.mail_from,
            "receivers": envelope.rcpt_tos,
            "data": envelope.content.decode("latin-1"),
        }
        with open(self.path, "a", encoding="ascii") as log:
            log.write(json.dumps(record) + "\n")
        return "250 2.0.0 Message accepted for delivery"


def listening_sockets():
    """One port free on both loopback addresses."""
    for _ in range(50):
        v4 = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        v4.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        v4.bind(("127.0.0.1", 0))
        port = v4.getsockname()[1]
        v6 = socket.socket(socket.AF_INET6, socket.SOCK_STREAM)
        v6.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        v6.setsockopt(socket.IPPROTO_IPV6, socket.IPV6_V6ONLY, 1)
        try:
            v6.bind(("::1", port))
            return port, [v4, v6]
        except OSError:
            v4.close()
            v6.close()
    raise SystemExit("smtpserver: no port free on both loopback addresses")


async def serve(folder):
    recorder = Recorder(folder)
    port, sockets = listening_sockets()
    loop = asyncio.get_running_loop()
    factory = lambda: SMTP(recorder, auth_require_tls=False, authenticator=authenticator, hostname="mail.orlix.test")
    for sock in sockets:
        sock.listen(16)
        await loop.create_server(factory, sock=sock)
    with open(os.path.join(folder, "port.tmp"), "w") as out:
        out.write("%d\n" % port)
    os.replace(os.path.join(folder, "port.tmp"), os.path.join(folder, "port"))
    await asyncio.Event().wait()


if __name__ == "__main__":
    asyncio.run(serve(sys.argv[1]))
