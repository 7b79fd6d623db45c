#!/usr/bin/python3
"""Loopback SMTP server for tests, on aiosmtpd, recording what it receives.

Usage: smtp_server.py --mode normal|refuse-starttls|no-starttls --cert C --key K --account FILE --record DIR

normal:          STARTTLS offered and required; AUTH only after TLS.
refuse-starttls: STARTTLS offered but answered 454; AUTH offered and accepted in clear.
no-starttls:     STARTTLS not offered; AUTH offered and accepted in clear.
The account file is JSON {"user": ..., "password": ...}. In DIR: commands.log (one verb per line,
"AUTH-OK"/"AUTH-FAIL" after an AUTH), message-N.eml (raw), message-N.json (decoded summary) and
message-N-K.bin (decoded attachment K). Prints "READY <port>" once listening on 127.0.0.1.
"""
import argparse
import asyncio
import email
import email.policy
import json
import os
import ssl
import sys

from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword


class Recorder:
    def __init__(self, folder):
        self.folder = folder
        self.count = 0

    def command(self, verb):
        with open(os.path.join(self.folder, "commands.log"), "a") as f:
            f.write(verb + "\n")

    async def handle_DATA(self, server, session, envelope):
        self.count += 1
        base = os.path.join(self.folder, "message-%d" % self.count)
        raw = envelope.original_content or envelope.content
        msg = email.message_from_bytes(raw, policy=email.policy.default)
        body_part = msg.get_body(preferencelist=("plain",))
        attachments = []
        for index, part in enumerate(msg.iter_attachments(), start=1):
            with open("%s-%d.bin" % (base, index), "wb") as f:
                f.write(part.get_content() if isinstance(part.get_content(), bytes)
                        else part.get_payload(decode=True))
            attachments.append(part.get_filename())
        summary = {
            "mailFrom": envelope.mail_from,
            "rcptTos": envelope.rcpt_tos,
            "subject": str(msg["subject"]),
            "from": str(msg["from"]),
            "to": str(msg["to"]),
            "date": str(msg["date"] or ""),
            "body": body_part.get_content() if body_part is not None else None,
            "attachments": attachments,
        }
        with open(base + ".json", "w", encoding="utf-8") as f:
            json.dump(summary, f, ensure_ascii=False)
        with open(base + ".eml", "wb") as f:
            f.write(raw)
        return "250 OK"


def make_server_class(recorder, mode):
    class RecordingSMTP(SMTP):
        async def smtp_EHLO(self, arg):
            recorder.command("EHLO")
            await super().smtp_EHLO(arg)

        async def smtp_HELO(self, arg):
            recorder.command("HELO")
            await super().smtp_HELO(arg)

        async def smtp_STARTTLS(self, arg):
            recorder.command("STARTTLS")
            if mode == "refuse-starttls":
                await self.push("454 4.7.0 TLS not available")
                return
            await super().smtp_STARTTLS(arg)

        async def smtp_AUTH(self, arg):
            recorder.command("AUTH")
            await super().smtp_AUTH(arg)

        async def smtp_MAIL(self, arg):
            recorder.command("MAIL")
            await super().smtp_MAIL(arg)

        async def smtp_RCPT(self, arg):
            recorder.command("RCPT")
            await super().smtp_RCPT(arg)

        async def smtp_DATA(self, arg):
            recorder.command("DATA")
            await super().smtp_DATA(arg)

        async def smtp_QUIT(self, arg):
            recorder.command("QUIT")
            await super().smtp_QUIT(arg)

    return RecordingSMTP


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--mode", default="normal")
    parser.add_argument("--cert", required=True)
    parser.add_argument("--key", required=True)
    parser.add_argument("--account", required=True)
    parser.add_argument("--record", required=True)
    args = parser.parse_args()

    with open(args.account, encoding="utf-8") as f:
        account = json.load(f)
    recorder = Recorder(args.record)

    def authenticator(server, session, envelope, mechanism, auth_data):
        ok = (isinstance(auth_data, LoginPassword)
              and auth_data.login.decode() == account["user"]
              and auth_data.password.decode() == account["password"])
        recorder.command("AUTH-OK" if ok else "AUTH-FAIL")
        return AuthResult(success=ok, handled=False)

    context = None
    if args.mode != "no-starttls":
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(args.cert, args.key)
    normal = args.mode == "normal"
    server_class = make_server_class(recorder, args.mode)

    loop = asyncio.new_event_loop()
    asyncio.set_event_loop(loop)

    def factory():
        return server_class(recorder, hostname="halvek-test", loop=loop, tls_context=context,
                            require_starttls=normal, auth_required=normal, auth_require_tls=normal,
                            authenticator=authenticator)

    server = loop.run_until_complete(loop.create_server(factory, "127.0.0.1", 0))
    port = server.sockets[0].getsockname()[1]
    print("READY %d" % port, flush=True)
    loop.run_forever()


if __name__ == "__main__":
    sys.exit(main())
