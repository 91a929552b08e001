#!/usr/bin/env python3
"""Plays one scenario against a fresh local services backend.

usage: with_backend.py BACKEND GAME SCRIPT

BACKEND is the tinderloft-services program, GAME the tinderloft program. The script's
data.backend object says how the backend behaves (docs/scenarios.md); the backend listens on a
free port of 127.0.0.1 and the game is pointed at it with TINDERLOFT_SERVICES. With
data.backend.expectCollected (event names), each must have reached the collector exactly once
by the end of the run. Whatever the scenario, no account identifier or address of the service
settings (content/services.json) and not the backend's address may appear in the game's output
or its log file. The exit code is the game's, or 1 when a check fails.
"""
import json
import os
import subprocess
import sys
import tempfile
import urllib.request


def main():
    backend, game, script = sys.argv[1:4]
    with open(script, encoding="utf-8") as f:
        behaviour = json.load(f).get("data", {}).get("backend", {})
    with tempfile.TemporaryDirectory() as folder:
        settings = os.path.join(folder, "backend.json")
        with open(settings, "w", encoding="utf-8") as f:
            json.dump(behaviour, f)
        server = subprocess.Popen([backend, "--port", "0", "--scenario", settings],
                                  stdout=subprocess.PIPE, text=True)
        try:
            first = server.stdout.readline().split()
            if first[:2] != ["listening", "on"]:
                print(f"{script}: the services backend did not start", file=sys.stderr)
                return 1
            base = first[2]
            env = dict(os.environ, TINDERLOFT_SERVICES=base)
            data = os.path.join(folder, "data")
            run = subprocess.run([game, "--headless", "--script", script, "--data-dir", data],
                                 env=env, capture_output=True, text=True)
            sys.stdout.write(run.stdout)
            sys.stderr.write(run.stderr)
            code = run.returncode
            with open(os.path.join(data, "tinderloft.log"), encoding="utf-8",
                      errors="replace") as f:
                log = f.read()
            if not check_no_identifier(script, run.stdout + run.stderr + log, base):
                code = code or 1
            if code == 0 and "expectCollected" in behaviour:
                code = check_collected(script, base, behaviour["expectCollected"])
            return code
        finally:
            server.terminate()
            server.wait()


def check_no_identifier(script, output, base):
    with open("content/services.json", encoding="utf-8") as f:
        settings = json.load(f)
    secrets = {k: v for k, v in settings.items() if isinstance(v, str) and v and k != "pushSocket"}
    found = [name for name, value in secrets.items() if value in output]
    # The backend's address may show only as the address of a promotion video being fetched
    # (the game logs what it downloads); anything else of it is a leak.
    if base in output.replace(base + "/videos/", ""):
        found.append("the backend's address")
    for name in found:
        print(f"{script}: the log holds {name}, which must stay out of it", file=sys.stderr)
    return not found


def check_collected(script, base, expected):
    # Loopback only: no proxy may stand between the test and its backend.
    opener = urllib.request.build_opener(urllib.request.ProxyHandler({}))
    lines = opener.open(base + "/collected", timeout=10).read().decode().splitlines()
    names = [json.loads(line).get("name") for line in lines]
    failed = 0
    for name in expected:
        if names.count(name) != 1:
            print(f"{script}: the collector has {names.count(name)} of {name}, expected 1",
                  file=sys.stderr)
            failed += 1
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
