#!/usr/bin/python3
"""Loopback HTTP(S) server for tests: scripted replies, every request recorded.

Usage: http_server.py --script FILE --record FILE [--cert CERT --key KEY]

The script is JSON, read again on every request so a test may change it between requests:
  {"routes": [{"method": "GET", "path": "/v", "status": 200, "headers": {"X-A": "1"},
               "body": "text", "noDate": false, "delay": 0.0}]}
"path" matches the request path without its query. Unmatched requests get 404. A route with
"store": true is a storage object: a PUT keeps the raw bytes of its body under the path, a GET serves
the bytes kept (404 while none are). Each request is
appended to the record file as one JSON line: method, path (with query), headers, body.
Prints "READY <port>" once listening on 127.0.0.1.
"""
import argparse
import json
import ssl
import sys
import threading
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

record_lock = threading.Lock()
stored = {}
stored_lock = threading.Lock()


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, fmt, *args):
        pass

    def handle_any(self):
        length = int(self.headers.get("Content-Length") or 0)
        body = self.rfile.read(length) if length > 0 else b""
        entry = {
            "method": self.command,
            "path": self.path,
            "headers": {k: v for k, v in self.headers.items()},
            "body": body.decode("utf-8", errors="replace"),
        }
        with record_lock:
            with open(self.server.record_file, "a", encoding="utf-8") as f:
                f.write(json.dumps(entry, ensure_ascii=False) + "\n")

        try:
            with open(self.server.script_file, encoding="utf-8") as f:
                routes = json.load(f).get("routes", [])
        except (OSError, ValueError):
            routes = []
        path = self.path.split("?", 1)[0]
        route = next((r for r in routes
                      if r.get("path") == path and r.get("method", self.command) == self.command), None)
        if route is None:
            route = {"status": 404, "body": "not found"}

        delay = float(route.get("delay", 0))
        if delay > 0:
            time.sleep(delay)
        payload = route.get("body", "").encode("utf-8")
        if route.get("store"):
            with stored_lock:
                if self.command == "PUT":
                    stored[path] = body
                    payload = b""
                elif path in stored:
                    payload = stored[path]
                else:
                    route = {"status": 404}
                    payload = b"not found"
        try:
            self.send_response_only(int(route.get("status", 200)))
            if not route.get("noDate"):
                self.send_header("Date", self.date_time_string())
            for name, value in route.get("headers", {}).items():
                self.send_header(name, value)
            self.send_header("Content-Length", str(len(payload)))
            self.send_header("Connection", "close")
            self.end_headers()
            self.wfile.write(payload)
        except (BrokenPipeError, ConnectionResetError):
            pass
        self.close_connection = True

    do_GET = handle_any
    do_POST = handle_any
    do_PUT = handle_any
    do_DELETE = handle_any


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--script", required=True)
    parser.add_argument("--record", required=True)
    parser.add_argument("--cert")
    parser.add_argument("--key")
    args = parser.parse_args()

    server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    server.script_file = args.script
    server.record_file = args.record
    if args.cert:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(args.cert, args.key)
        server.socket = context.wrap_socket(server.socket, server_side=True)
    print("READY %d" % server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    sys.exit(main())
