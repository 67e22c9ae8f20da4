#!/usr/bin/python3
"""A small SMTP server for the mail tests, on 127.0.0.1 only.

Modes: "starttls" (STARTTLS required before anything else, AUTH only after it),
"implicit" (TLS from the first byte) and "plain" (no TLS at all, AUTH offered
in the clear, to show that the client refuses to log in there). Recipients
named with --refuse are refused with 550.

Every received message is written to the mail folder as <n>.eml (the data as
received) and <n>.json (envelope sender, recipients, logged-in user). The
chosen port is printed as "PORT <n>" on the first line of the output.
"""

import argparse
import asyncio
import base64
import email
import email.policy
import json
import logging
import os
import ssl
import sys
import warnings

from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword


class Handler:
    def __init__(self, folder, refuse=()):
        self.folder = folder
        self.count = 0
        self.refuse = {a.lower() for a in refuse}

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if address.lower() in self.refuse:
            return "550 5.1.1 Mailbox unavailable"
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        self.count += 1
        base = os.path.join(self.folder, str(self.count))
        raw = envelope.original_content or envelope.content
        with open(base + ".eml.part", "wb") as f:
            f.write(raw)
        os.replace(base + ".eml.part", base + ".eml")
        # The message as a mail program would read it.
        msg = email.message_from_bytes(raw, policy=email.policy.default)
        body = None
        attachments = []
        for part in msg.walk():
            if part.is_multipart():
                continue
            if part.get_filename():
                attachments.append({
                    "filename": part.get_filename(),
                    "data": base64.b64encode(part.get_payload(decode=True)).decode(),
                })
            elif body is None and part.get_content_type() == "text/plain":
                body = part.get_payload(decode=True).decode(part.get_content_charset() or "ascii")
        meta = {
            "mail_from": envelope.mail_from,
            "rcpt_tos": envelope.rcpt_tos,
            "login": session.auth_data if session.authenticated else None,
            "tls": server.transport.get_extra_info("ssl_object") is not None
                   or bool(getattr(session, "ssl", None)),
            "headers": [[k, str(v)] for k, v in msg.items()],
            "subject": str(msg["subject"]),
            "body": body,
            "attachments": attachments,
        }
        with open(base + ".json.part", "w") as f:
            json.dump(meta, f)
        os.replace(base + ".json.part", base + ".json")
        return "250 Message accepted"


def main():
    # The implicit and plain modes relax AUTH on purpose; no need to warn.
    warnings.filterwarnings("ignore", message="Requiring AUTH")
    logging.getLogger("mail.log").setLevel(logging.ERROR)
    p = argparse.ArgumentParser()
    p.add_argument("--mode", choices=["starttls", "implicit", "plain"], default="starttls")
    p.add_argument("--cert")
    p.add_argument("--key")
    p.add_argument("--user", default="tester")
    p.add_argument("--password", default="geheim")
    p.add_argument("--maildir", required=True)
    p.add_argument("--refuse", action="append", default=[],
                   help="a recipient address the server refuses (550)")
    args = p.parse_args()

    ctx = None
    if args.mode != "plain":
        ctx = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        ctx.load_cert_chain(args.cert, args.key)

    def authenticator(server, session, envelope, mechanism, auth_data):
        ok = (isinstance(auth_data, LoginPassword)
              and auth_data.login.decode() == args.user
              and auth_data.password.decode() == args.password)
        return AuthResult(success=ok, handled=False,
                          auth_data=auth_data.login.decode() if ok else None)

    handler = Handler(args.maildir, args.refuse)

    def factory():
        if args.mode == "starttls":
            return SMTP(handler, hostname="localhost", tls_context=ctx, require_starttls=True,
                        auth_require_tls=True, authenticator=authenticator, auth_required=True)
        # Implicit TLS: the whole connection is encrypted, so AUTH is offered
        # at once. Plain: AUTH offered in the clear on purpose.
        return SMTP(handler, hostname="localhost", auth_require_tls=False,
                    authenticator=authenticator, auth_required=True)

    loop = asyncio.new_event_loop()
    asyncio.set_event_loop(loop)
    server = loop.run_until_complete(loop.create_server(
        factory, host="127.0.0.1", port=0, ssl=ctx if args.mode == "implicit" else None))
    print("PORT", server.sockets[0].getsockname()[1], flush=True)
    try:
        loop.run_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    sys.exit(main())
