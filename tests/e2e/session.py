"""The world the program runs in during the end-to-end suite.

A virtual screen (Xvfb) with a window manager (openbox), a session bus of
its own (the accessibility bus is started from it on first use), a home of
its own with the data root installed by ravo-lumora-setup, the fake web
services with their small sample, and an opener that records instead of
opening: the program hands links and files to xdg-open, and the one found
first on PATH here writes each one to a file the roads read.
"""

import os
import shutil
import signal
import sqlite3
import subprocess
import tempfile
import time

import ui

PROGRAM_NAME = "Ravo Lumora Orvanto"
MAIN_CAPTION = "Ravo Lumora Deru - Vare - Orvanto"
DATA_ROOT = ("Quorvel", "RavoLumora Deru - Vare")

OPENER = """#!/bin/sh
# Stands in for the desktop's opener: records what the program hands it.
printf '%s\\n' "$*" >> "$E2E_OPENED"
"""


def _start(args, log, env, **kw):
    return subprocess.Popen(args, stdout=log, stderr=subprocess.STDOUT, env=env,
                            stdin=subprocess.DEVNULL, start_new_session=True, **kw)


def _stop(proc, grace=3.0):
    """Ends a process this suite started, and the process group it leads."""
    if proc is None or proc.poll() is not None:
        return
    for sig, wait in ((signal.SIGTERM, grace), (signal.SIGKILL, 5.0)):
        try:
            os.killpg(proc.pid, sig)
        except ProcessLookupError:
            return
        try:
            proc.wait(timeout=wait)
            return
        except subprocess.TimeoutExpired:
            continue


class Session:
    def __init__(self, stage, source, keep=False):
        self.stage = stage  # folder holding the programs as the build made them
        self.source = source
        self.keep = keep
        self.dir = tempfile.mkdtemp(prefix="rl-e2e-")
        self.home = os.path.join(self.dir, "home")
        self.logs = os.path.join(self.dir, "logs")
        os.makedirs(self.logs)
        self.opened_file = os.path.join(self.dir, "opened.txt")
        self.procs = []
        self.program = None
        self.env = None
        self.base = None

    # ---- the world -----------------------------------------------------
    def log(self, name):
        return open(os.path.join(self.logs, name), "ab")

    def start(self):
        env = {k: v for k, v in os.environ.items()
               if not k.startswith(("DBUS_", "XDG_", "QT_", "WAYLAND", "DISPLAY", "AT_SPI"))}
        for d in (".local/share", ".config", ".cache", "Desktop", "bin"):
            os.makedirs(os.path.join(self.home, d), exist_ok=True)
        opener = os.path.join(self.home, "bin", "xdg-open")
        with open(opener, "w") as f:
            f.write(OPENER)
        os.chmod(opener, 0o755)
        open(self.opened_file, "w").close()
        runtime = os.path.join(self.dir, "runtime")
        os.makedirs(runtime, mode=0o700)
        env.update({
            "HOME": self.home,
            "XDG_DATA_HOME": os.path.join(self.home, ".local/share"),
            "XDG_CONFIG_HOME": os.path.join(self.home, ".config"),
            "XDG_CACHE_HOME": os.path.join(self.home, ".cache"),
            "XDG_RUNTIME_DIR": runtime,
            "PATH": os.path.join(self.home, "bin") + os.pathsep + env.get("PATH", "/usr/bin:/bin"),
            "E2E_OPENED": self.opened_file,
            "LANG": "C.UTF-8",
            # Every widget and every page element reachable from outside.
            "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
            "QTWEBENGINE_ENABLE_LINUX_ACCESSIBILITY": "1",
            "QT_QPA_PLATFORM": "xcb",
        })
        if os.getuid() == 0:
            env["QTWEBENGINE_CHROMIUM_FLAGS"] = "--no-sandbox"
        self.env = env

        # The screen: Xvfb picks a free display and writes its number.
        read_fd, write_fd = os.pipe()
        xvfb = _start(["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "1280x1024x24",
                       "-nolisten", "tcp", "-noreset"], self.log("xvfb.log"), env, pass_fds=(write_fd,))
        self.procs.append(xvfb)
        os.close(write_fd)
        number = b""
        deadline = time.monotonic() + 20
        while not number.endswith(b"\n") and time.monotonic() < deadline:
            chunk = os.read(read_fd, 16)
            if not chunk:
                break
            number += chunk
        os.close(read_fd)
        if not number.strip().isdigit():
            raise ui.StepFailed("start-up: Xvfb gave no display number")
        env["DISPLAY"] = ":" + number.decode().strip()
        os.environ["DISPLAY"] = env["DISPLAY"]

        # The session bus, for the accessibility bus and for the program.
        out = subprocess.run(["dbus-daemon", "--session", "--fork", "--print-address=1", "--print-pid=1"],
                             env=env, capture_output=True, text=True, timeout=20, check=True).stdout.split()
        env["DBUS_SESSION_BUS_ADDRESS"] = out[0]
        self.dbus_pid = int(out[1])
        os.environ["DBUS_SESSION_BUS_ADDRESS"] = out[0]

        self.procs.append(_start(["openbox", "--sm-disable"], self.log("openbox.log"), env))
        ui.wait_for("start-up: the window manager", lambda: subprocess.run(
            ["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=env, capture_output=True,
            text=True).stdout.count("window id"), 20)

        self.install_data_root()
        self.start_services()

    def start_services(self):
        """The fake services, which point the data root's settings at
        themselves before they say "ready"."""
        path = os.path.join(self.logs, "fake-services.log")
        services = _start([os.path.join(self.stage, "fake-services"), "--small", "--settings", self.settings],
                          open(path, "ab"), self.env)
        self.procs.append(services)

        def ready():
            if services.poll() is not None:
                raise ui.StepFailed("start-up: the fake services ended: " + open(path).read())
            lines = open(path, encoding="utf-8", errors="replace").read().splitlines()
            # "ready" comes after everything the fakes print, and after the
            # settings are written.
            if "ready" in lines:
                return lines
            return None

        lines = ui.wait_for("start-up: the fake services", ready, 20)
        self.base = lines[0].strip()

    @property
    def data_root(self):
        return os.path.join(self.home, ".local/share", *DATA_ROOT)

    @property
    def database(self):
        return os.path.join(self.data_root, "Data", "LumoraHome.db")

    @property
    def desktop(self):
        return os.path.join(self.home, "Desktop")

    @property
    def settings(self):
        return os.path.join(self.data_root, "settings.ini")

    def install_data_root(self):
        subprocess.run([os.path.join(self.stage, "ravo-lumora-setup"), os.path.join(self.source, "resources")],
                       env=self.env, stdout=self.log("setup.log"), stderr=subprocess.STDOUT,
                       timeout=60, check=True)
        if not os.path.isfile(self.settings):
            raise ui.StepFailed(f"start-up: ravo-lumora-setup left no {self.settings}")

    # ---- the program -----------------------------------------------------
    def start_program(self):
        self.program = _start([os.path.join(self.stage, "ravo-lumora")], self.log("ravo-lumora.log"), self.env)
        self.procs.append(self.program)
        return self.program

    def program_running(self):
        return self.program is not None and self.program.poll() is None

    def kill_program(self):
        _stop(self.program)
        self.kill_players()

    def players(self):
        """The show players running now, as (pid, arguments)."""
        found = []
        for pid in os.listdir("/proc"):
            if not pid.isdigit():
                continue
            try:
                with open(f"/proc/{pid}/cmdline", "rb") as f:
                    args = f.read().split(b"\0")
                with open(f"/proc/{pid}/environ", "rb") as f:
                    mine = f"E2E_OPENED={self.opened_file}".encode() in f.read().split(b"\0")
            except OSError:
                continue
            if mine and args and os.path.basename(args[0].decode(errors="replace")) == "ravo-lumora-player":
                found.append((int(pid), [a.decode(errors="replace") for a in args if a]))
        return found

    def kill_players(self):
        for pid, _ in self.players():
            try:
                os.kill(pid, signal.SIGKILL)
            except ProcessLookupError:
                pass

    def opened(self):
        """What the program handed to the desktop's opener, in order."""
        with open(self.opened_file, encoding="utf-8", errors="replace") as f:
            return [l.strip() for l in f if l.strip()]

    def query(self, sql, params=()):
        con = sqlite3.connect(f"file:{self.database}?mode=ro", uri=True, timeout=5)
        try:
            return con.execute(sql, params).fetchall()
        finally:
            con.close()

    def execute(self, sql, params=()):
        """Changes the program's database behind its back, as a road's
        set-up (the program keeps its connection open; the database is in
        WAL mode, so a second writer waits its turn)."""
        con = sqlite3.connect(self.database, timeout=10)
        try:
            with con:
                return con.execute(sql, params).rowcount
        finally:
            con.close()

    def screenshot(self, path):
        subprocess.run(["import", "-window", "root", path], env=self.env, timeout=30,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def close(self):
        self.kill_players()
        for proc in reversed(self.procs):
            _stop(proc)
        try:
            os.kill(self.dbus_pid, signal.SIGTERM)
        except (AttributeError, ProcessLookupError):
            pass
        # The accessibility bus the session bus started lives on by itself.
        for pid in os.listdir("/proc"):
            if not pid.isdigit():
                continue
            try:
                with open(f"/proc/{pid}/environ", "rb") as f:
                    address = self.env["DBUS_SESSION_BUS_ADDRESS"].encode()
                    mine = any(e.endswith(b"=" + address) for e in f.read().split(b"\0"))
            except (OSError, TypeError, KeyError):
                continue
            if mine and int(pid) != os.getpid():
                try:
                    os.kill(int(pid), signal.SIGKILL)
                except ProcessLookupError:
                    pass
        if not self.keep:
            shutil.rmtree(self.dir, ignore_errors=True)
