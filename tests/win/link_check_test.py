#!/usr/bin/env python3
"""Hostile HTTP servers on 127.0.0.1 for the link check's Windows test.

`link_check_test.py COMMAND...` starts the servers in a child process of their own, runs COMMAND
with LC_HOSTILE_SERVERS set to "name=port;..." and LC_HOSTILE_STATS to a file where the servers
keep the lines "most all N" (the most connections the client held open to them at once) and
"made KIND N" (the connections made, KIND a server's name or "all"), then stops
the servers by their process id and exits with COMMAND's status.

The servers: "drip" sends its answer one byte every DRIP_INTERVAL seconds and ends the connection
after DRIP_FOR; "loop" redirects to itself forever; "silent" accepts and never answers (HOLD_FOR at
most); "notfound" answers 404; "refused" is a port where nothing listens. Everything ends after
LIFETIME seconds, whatever happens to the test.
"""
import os
import select
import socket
import subprocess
import sys
import tempfile
import threading
import time

DRIP_INTERVAL = 0.25
DRIP_FOR = 1.5
HOLD_FOR = 10
LIFETIME = 120
KINDS = ("drip", "loop", "silent", "notfound")


def client_open(conn):
    """Whether the client still holds the connection: the system's own state of the socket, which
    leaves ESTABLISHED the moment the client's close arrives."""
    return conn.getsockopt(socket.IPPROTO_TCP, socket.TCP_INFO, 8)[0] == 1


class Stats:
    def __init__(self, path):
        self.path = path
        self.lock = threading.Lock()
        self.live = set()
        self.made = {k: 0 for k in KINDS + ("all",)}
        self.most = 0

    def accepted(self, kind, conn):
        """Counts the connections the client holds at once, at each new one: checking the older ones
        before the new one, each one counted was open while the new one was."""
        with self.lock:
            self.made[kind] += 1
            self.made["all"] += 1
            self.live.add(conn)
            held = sum(client_open(c) for c in self.live if c is not conn) + client_open(conn)
            self.most = max(self.most, held)
            self.write()

    def closing(self, conn):
        with self.lock:
            self.live.discard(conn)

    def write(self):
        lines = [f"most all {self.most}\n"] + [f"made {k} {n}\n" for k, n in self.made.items()]
        tmp = self.path + ".tmp"
        with open(tmp, "w") as f:
            f.write("".join(lines))
        os.replace(tmp, self.path)


def read_request(conn):
    data = b""
    conn.settimeout(HOLD_FOR)
    while b"\r\n\r\n" not in data and len(data) < 65536:
        got = conn.recv(4096)
        if not got:
            break
        data += got
    return data


def answer(kind, conn):
    read_request(conn)
    if kind == "drip":
        text = b"HTTP/1.1 200 OK\r\nX-Drip: " + b"a" * 1000
        end = time.monotonic() + DRIP_FOR
        for i in range(len(text)):
            if time.monotonic() >= end:
                break
            conn.sendall(text[i:i + 1])
            # Waiting on the socket sees the client close it at once.
            if select.select([conn], [], [], DRIP_INTERVAL)[0] and not conn.recv(4096):
                break
    elif kind == "loop":
        conn.sendall(b"HTTP/1.1 302 Found\r\nLocation: /again\r\nContent-Length: 0\r\nConnection: close\r\n\r\n")
    elif kind == "silent":
        conn.settimeout(HOLD_FOR)
        try:
            while conn.recv(4096):
                pass
        except OSError:
            pass
    elif kind == "notfound":
        conn.sendall(b"HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n")


def serve(kind, listener, stats):
    while True:
        conn, _ = listener.accept()
        stats.accepted(kind, conn)

        def run(conn=conn):
            try:
                answer(kind, conn)
            except OSError:
                pass
            finally:
                stats.closing(conn)
                conn.close()

        threading.Thread(target=run, daemon=True).start()


def run_servers(stats_path):
    stats = Stats(stats_path)
    ports = {}
    for kind in KINDS:
        listener = socket.socket()
        listener.bind(("127.0.0.1", 0))
        listener.listen(256)
        ports[kind] = listener.getsockname()[1]
        threading.Thread(target=serve, args=(kind, listener, stats), daemon=True).start()
    refused = socket.socket()
    refused.bind(("127.0.0.1", 0))
    ports["refused"] = refused.getsockname()[1]
    refused.close()
    stats.write()
    print(";".join(f"{k}={p}" for k, p in ports.items()), flush=True)
    time.sleep(LIFETIME)


def main():
    if sys.argv[1:2] == ["--serve"]:
        run_servers(sys.argv[2])
        return 0
    folder = tempfile.mkdtemp(prefix="lc-hostile-")
    stats_path = os.path.join(folder, "stats.json")
    servers = subprocess.Popen([sys.executable, __file__, "--serve", stats_path], stdout=subprocess.PIPE, text=True)
    try:
        ports = servers.stdout.readline().strip()
        if not ports:
            print("the servers did not start", file=sys.stderr)
            return 1
        env = dict(os.environ, LC_HOSTILE_SERVERS=ports, LC_HOSTILE_STATS="Z:" + stats_path.replace("/", "\\"))
        return subprocess.run(sys.argv[1:], env=env, timeout=LIFETIME).returncode
    finally:
        servers.kill()
        servers.wait()
        for name in os.listdir(folder):
            os.remove(os.path.join(folder, name))
        os.rmdir(folder)


if __name__ == "__main__":
    sys.exit(main())
