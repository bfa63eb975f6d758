"""Stand-in for the world ranking's upload script, on 127.0.0.1 at a free port.

Usage: ranking_service.py REPLY_FILE REQUESTS_FILE
Prints the port, then answers every GET with the bytes of REPLY_FILE (read anew for each
request, so a test can change the reply) and appends the request's path to REQUESTS_FILE.
When a file REPLY_FILE.delay holds a number, the reply waits that many seconds.
"""
import http.server
import os
import sys
import time

reply_file, requests_file = sys.argv[1], sys.argv[2]
delay_file = reply_file + ".delay"


class Handler(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        with open(requests_file, "a", encoding="latin-1") as requests:
            requests.write(self.path + "\n")
        with open(reply_file, "rb") as reply:
            body = reply.read()
        if os.path.exists(delay_file):
            with open(delay_file, encoding="ascii") as delay:
                time.sleep(float(delay.read()))
        self.send_response(200)
        self.send_header("Content-Type", "text/html")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def log_message(self, *args):
        pass


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
print(server.server_address[1], flush=True)
server.serve_forever()
