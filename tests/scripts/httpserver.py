#!/usr/bin/python3
"""A small HTTP server for the transfer-layer tests, on 127.0.0.1 only.

Paths ending in "/fout" answer 500, paths ending in "/stil" never answer
(the connection stays open until the client gives up), every other path
answers 200 with "OK". Each request line (method and raw path with query)
is appended to the log file given as argument. With a folder as second
argument, a GET of a path that names a file in it answers the file's bytes,
a path for which the folder holds "<path>.verwijs" answers 302 to the address
that file holds, and any other path there answers 404. The chosen port is printed as
"PORT <n>" on the first line of the output. With a certificate and a key
file as third and fourth argument the server speaks HTTPS only.
"""

import http.server
import ssl
import os
import sys
import threading
import time


class Handler(http.server.BaseHTTPRequestHandler):
    def log_message(self, fmt, *args):
        pass

    def _answer(self):
        with open(self.server.logfile, "a", encoding="utf-8") as log:
            log.write(self.command + " " + self.path + "\n")
        route = self.path.split("?", 1)[0]
        if route.endswith("/stil"):
            time.sleep(30)
            return
        if self.server.root and self.command == "GET":
            name = os.path.normpath(route.lstrip("/"))
            path = os.path.join(self.server.root, name)
            if not name.startswith("..") and os.path.isfile(path + ".verwijs"):
                with open(path + ".verwijs", encoding="utf-8") as f:
                    target = f.read().strip()
                self.send_response(302)
                self.send_header("Location", target)
                self.send_header("Content-Length", "0")
                self.end_headers()
                return
            if name.startswith("..") or not os.path.isfile(path):
                self.send_response(404)
                self.send_header("Content-Length", "0")
                self.end_headers()
                return
            with open(path, "rb") as f:
                data = f.read()
            self.send_response(200)
            self.send_header("Content-Type", "application/octet-stream")
            self.send_header("Content-Length", str(len(data)))
            self.end_headers()
            self.wfile.write(data)
            return
        length = int(self.headers.get("Content-Length") or 0)
        body = self.rfile.read(length) if length else b""
        status = 500 if route.endswith("/fout") else 200
        answer = b"FOUT" if status == 500 else b"OK" + (b" " + body if body else b"")
        self.send_response(status)
        self.send_header("Content-Type", "text/plain")
        self.send_header("Content-Length", str(len(answer)))
        self.end_headers()
        self.wfile.write(answer)

    do_GET = _answer
    do_POST = _answer


def main():
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    server.logfile = sys.argv[1]
    server.root = sys.argv[2] if len(sys.argv) > 2 and sys.argv[2] else None
    if len(sys.argv) > 4:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(sys.argv[3], sys.argv[4])
        server.socket = context.wrap_socket(server.socket, server_side=True)
    print("PORT %d" % server.server_address[1], flush=True)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    # Stops when the test closes our input.
    sys.stdin.read()
    server.shutdown()


if __name__ == "__main__":
    main()
