#!/usr/bin/env python3
"""Sends one push message (or a refreshed registration token) to a running game.

usage: send_push.py DATA_DIR --title T --body B [--link L] [--from F] [--data key=value ...]
       send_push.py DATA_DIR --token NEW_TOKEN

DATA_DIR is the game's persistent folder (--data-dir, or ~/.local/share/tinderloft); the game
listens on its socket "push.sock" there (the pushSocket setting) while it runs.
"""
import argparse
import json
import os
import socket
import sys


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("data_dir")
    parser.add_argument("--title")
    parser.add_argument("--body")
    parser.add_argument("--link")
    parser.add_argument("--from", dest="sender")
    parser.add_argument("--data", action="append", default=[], metavar="KEY=VALUE")
    parser.add_argument("--token")
    parser.add_argument("--socket", default="push.sock")
    args = parser.parse_args()
    if args.token:
        line = {"token": args.token}
    else:
        message = {}
        if args.title is not None or args.body is not None:
            message["notification"] = {"title": args.title or "", "body": args.body or ""}
        if args.link:
            message["link"] = args.link
        if args.sender:
            message["from"] = args.sender
        if args.data:
            message["data"] = dict(entry.split("=", 1) for entry in args.data)
        line = {"message": message}
    path = os.path.join(os.path.expanduser(args.data_dir), args.socket)
    with socket.socket(socket.AF_UNIX, socket.SOCK_STREAM) as s:
        try:
            s.connect(path)
        except OSError as error:
            print(f"send_push: cannot reach the game at {path}: {error.strerror}", file=sys.stderr)
            return 1
        s.sendall((json.dumps(line) + "\n").encode())
    return 0


if __name__ == "__main__":
    sys.exit(main())
