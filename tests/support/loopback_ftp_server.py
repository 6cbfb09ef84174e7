"""A real FTP server on 127.0.0.1 for the upload tests.

Usage: loopback_ftp_server.py HOME USER PASSWORD LOGFILE
Prints the port it listens on, then serves until it is terminated.
"""
import logging
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer

home, user, password, logfile = sys.argv[1:5]
logging.basicConfig(filename=logfile, level=logging.DEBUG)
authorizer = DummyAuthorizer()
authorizer.add_user(user, password, home, perm="elradfmw")


class Handler(FTPHandler):
    auth_failed_timeout = 0.1  # answer a wrong password at once


Handler.authorizer = authorizer
server = FTPServer(("127.0.0.1", 0), Handler)
print(server.socket.getsockname()[1], flush=True)
server.serve_forever()
