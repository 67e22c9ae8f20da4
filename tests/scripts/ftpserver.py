#!/usr/bin/python3
"""A small FTP server for the upload tests (pyftpdlib), on 127.0.0.1 only.

Arguments: the folder the test user logs in to, the user name, the password,
and optionally a certificate and key file: with them the server speaks FTP
with explicit TLS and refuses commands and data in the clear; without them it
speaks plain FTP only. The chosen port is printed as "PORT <n>" on the first
line of the output. The server stops when its standard input closes.
"""

import logging
import sys
import threading

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer


def main():
    # Only trouble is worth reading in a test log.
    logging.basicConfig(level=logging.WARNING)
    root, user, password = sys.argv[1], sys.argv[2], sys.argv[3]
    authorizer = DummyAuthorizer()
    authorizer.add_user(user, password, root, perm="elradfmwMT")
    if len(sys.argv) > 5:
        from pyftpdlib.handlers import TLS_DTPHandler, TLS_FTPHandler

        class EarlyTlsDtpHandler(TLS_DTPHandler):
            # libcurl starts TLS on a data connection as soon as it stands,
            # before it sends STOR, as vsftpd and ProFTPD allow; pyftpdlib
            # would drop a data connection that speaks before the command.
            def readable(self):
                if self._ssl_accepting or self._ssl_want_read:
                    return True
                if not self.receive and not self._initialized:
                    return False
                return super().readable()

        handler = TLS_FTPHandler
        handler.dtp_handler = EarlyTlsDtpHandler
        handler.certfile = sys.argv[4]
        handler.keyfile = sys.argv[5]
        handler.tls_control_required = True
        handler.tls_data_required = True
    else:
        handler = FTPHandler
    handler.authorizer = authorizer
    handler.passive_ports = None
    server = FTPServer(("127.0.0.1", 0), handler)
    print("PORT %d" % server.address[1], flush=True)

    def stop_when_stdin_closes():
        sys.stdin.read()
        server.close_all()

    threading.Thread(target=stop_when_stdin_closes, daemon=True).start()
    try:
        server.serve_forever(timeout=0.2)
    except (OSError, ValueError):
        pass


if __name__ == "__main__":
    main()
