#!/usr/bin/python3
"""A scripted SMTP peer for the error paths the real server never takes.

usage: smtppeer.py FOLDER
Listens on 127.0.0.1 with one port per scenario and writes "scenario port" lines to FOLDER/peers
when all listen. Every connection plays its port's scenario:
  nogreeting   says nothing at all
  closegreet   greets and closes the connection
  ehlorefused  refuses EHLO with 500 and wants HELO before MAIL
  reject554    takes the whole message and rejects it with 554 after "."
  longlines    a 510-character greeting, then a 2000-character EHLO line, then accepts
  floodfast    answers EHLO with "250-" lines without end, one every 5 ms
  floodslow    answers EHLO with "250-" lines without end, one every 500 ms
  urgent       sends a byte of urgent data after the greeting, then accepts
  everyother   refuses the sender of every odd connection with 451, accepts every even one
"""
import os
import socket
import socketserver
import sys
import threading
import time

ACCEPTED = b"250 2.0.0 Ok: queued as PEER1"


class Peer(socketserver.StreamRequestHandler):
    scenario = ""

    def say(self, line):
        self.wfile.write(line + b"\r\n")
        self.wfile.flush()

    def command(self):
        line = self.rfile.readline(4096)
        if not line:
            raise EOFError
        return line.rstrip(b"\r\n")

    def handle(self):
        try:
            getattr(self, "play_" + self.scenario)()
        except (EOFError, OSError):
            pass

    def play_nogreeting(self):
        self.rfile.readline()

    def play_closegreet(self):
        self.say(b"220 peer.orlix.test ESMTP closing at once")

    def play_ehlorefused(self):
        self.say(b"220 peer.orlix.test SMTP")
        greeted = False
        while True:
            verb = self.command()[:4].upper()
            if verb == b"EHLO":
                self.say(b"500 5.5.1 Command unrecognized")
            elif verb == b"HELO":
                greeted = True
                self.say(b"250 peer.orlix.test")
            elif not greeted:
                self.say(b"503 5.5.1 Say HELO first")
            elif not self.dialogue(verb, ACCEPTED):
                return

    def play_reject554(self):
        self.say(b"220 peer.orlix.test ESMTP")
        while self.dialogue(self.command()[:4].upper(), b"554 5.7.1 Message rejected as spam"):
            pass

    def play_longlines(self):
        self.say(b"220 " + b"g" * 506)
        while True:
            verb = self.command()[:4].upper()
            if verb == b"EHLO":
                self.say(b"250-peer.orlix.test")
                self.say(b"250-X" + b"y" * 2000)
                self.say(b"250 8BITMIME")
            elif not self.dialogue(verb, ACCEPTED):
                return

    def play_urgent(self):
        self.say(b"220 peer.orlix.test ESMTP")
        self.request.send(b"!", socket.MSG_OOB)
        while self.dialogue(self.command()[:4].upper(), ACCEPTED):
            pass

    def flood(self, pause):
        self.say(b"220 peer.orlix.test ESMTP")
        self.command()
        while True:
            self.say(b"250-still talking")
            time.sleep(pause)

    def play_floodfast(self):
        self.flood(0.005)

    def play_floodslow(self):
        self.flood(0.5)

    connections = 0
    counter = threading.Lock()

    def play_everyother(self):
        with Peer.counter:
            Peer.connections += 1
            refuse = Peer.connections % 2 == 1
        self.say(b"220 peer.orlix.test ESMTP")
        while True:
            verb = self.command()[:4].upper()
            if verb == b"MAIL" and refuse:
                self.say(b"451 4.3.0 Try again later")
            elif not self.dialogue(verb, ACCEPTED):
                return

    def dialogue(self, verb, afterdata):
        """The common commands after the greeting; False once the client has quit."""
        if verb == b"DATA":
            self.say(b"354 End data with <CR><LF>.<CR><LF>")
            while self.command() != b".":
                pass
            self.say(afterdata)
        elif verb == b"QUIT":
            self.say(b"221 2.0.0 Bye")
            return False
        elif verb in (b"EHLO", b"HELO"):
            self.say(b"250 peer.orlix.test")
        else:
            self.say(b"250 2.1.0 Ok")
        return True


class Server(socketserver.ThreadingTCPServer):
    daemon_threads = True
    allow_reuse_address = True


def main(folder):
    scenarios = [name[5:] for name in dir(Peer) if name.startswith("play_")]
    lines = []
    for scenario in scenarios:
        handler = type("Peer_" + scenario, (Peer,), {"scenario": scenario})
        server = Server(("127.0.0.1", 0), handler)
        threading.Thread(target=server.serve_forever, daemon=True).start()
        lines.append("%s %d\n" % (scenario, server.server_address[1]))
    with open(os.path.join(folder, "peers.tmp"), "w") as out:
        out.writelines(lines)
    os.replace(os.path.join(folder, "peers.tmp"), os.path.join(folder, "peers"))
    threading.Event().wait()


if __name__ == "__main__":
    main(sys.argv[1])
