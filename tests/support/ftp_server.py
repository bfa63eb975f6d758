"""A real FTP server (pyftpdlib) for the lap upload, on 127.0.0.1 at a free port.

Usage: ftp_server.py HOME USER PASSWORD CONNECTIONS_FILE
Prints the port; USER may read and write in HOME, the user "reader" (same password) only read. Every connection adds a line to
CONNECTIONS_FILE, so a test can see that nothing reached the server.
"""
import logging
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer

home, user, password, connections_file = sys.argv[1:5]
logging.disable(logging.CRITICAL)

authorizer = DummyAuthorizer()
authorizer.add_user(user, password, home, perm="elradfmwMT")
authorizer.add_user("reader", password, home, perm="elr")


class Handler(FTPHandler):
    auth_failed_timeout = 0  # a wrong password is answered at once

    def on_connect(self):
        with open(connections_file, "a") as connections:
            connections.write("connect\n")


Handler.authorizer = authorizer
server = FTPServer(("127.0.0.1", 0), Handler)
print(server.socket.getsockname()[1], flush=True)
server.serve_forever()
