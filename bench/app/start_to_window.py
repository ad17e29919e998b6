#!/usr/bin/python3
"""How long the program takes from its launch until its main window is first
painted, against a bare Qt main window measured the same way, cold (every file
either program reads dropped from the page cache before each run) and warm.

Both run in turns on one private Xvfb without a window manager. An X client of
this script watches the screen: the end point is the first paint (a DAMAGE
report) of the first top-level window that is mapped, and the map itself is
noted too. The figure of a pair is ours / bare; the median, minimum and maximum
of those figures are printed, with the number of shared libraries each program
had loaded at its first paint.

    set -a; . var/db/env; set +a; export VORPLANDO_DB_NAME=admin_vp
    bench/app/start_to_window.py [--pairs 15] [--build build] [--modes cold,warm]

--program build/menu_main_window times a window with a menu bar, a toolbar
and rich text the same way: the share of the figure that any such window pays.

Beside the wall-clock figures, each run's CPU time up to its first paint (all
its threads, from /proc/PID/task/*/schedstat) is compared the same way: on a
busy machine it moves far less than the time on the clock.

Dropping a file from the page cache spares the pages that another running
process has mapped (the database server maps the TLS library, other programs
the C and C++ runtimes): those stay warm for both, as on a desktop.

The program runs with a program folder of its own (a temporary one holding the
demo account of the seed data), so the database must hold db/seed.sql.
"""

import argparse
import ctypes
import os
import re
import select
import shutil
import signal
import statistics
import subprocess
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

# --- a small X client: map and first paint of a new top-level window ----------

X_CREATE_NOTIFY = 16
X_MAP_NOTIFY = 19
SUBSTRUCTURE_NOTIFY_MASK = 1 << 19
DAMAGE_REPORT_NON_EMPTY = 3


class XEvent(ctypes.Union):
    _fields_ = [("type", ctypes.c_int), ("pad", ctypes.c_long * 24)]


def _window_at(event, offset):
    return ctypes.c_ulong.from_buffer(event, offset).value


class Watcher:
    """Reports the first mapped top-level window and its first paint."""

    def __init__(self, display):
        self.x = ctypes.CDLL("libX11.so.6")
        self.damage = ctypes.CDLL("libXdamage.so.1")
        self.x.XOpenDisplay.restype = ctypes.c_void_p
        self.x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x.XDefaultRootWindow.restype = ctypes.c_ulong
        self.x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.x.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
        self.x.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.POINTER(XEvent)]
        self.x.XPending.argtypes = [ctypes.c_void_p]
        self.x.XFlush.argtypes = [ctypes.c_void_p]
        self.x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self.x.XConnectionNumber.argtypes = [ctypes.c_void_p]
        self.x.XFetchName.argtypes = [ctypes.c_void_p, ctypes.c_ulong,
                                      ctypes.POINTER(ctypes.c_char_p)]
        self.x.XGetGeometry.argtypes = [ctypes.c_void_p, ctypes.c_ulong] + [ctypes.c_void_p] * 7
        self.x.XSetErrorHandler.restype = ctypes.c_void_p
        self.damage.XDamageQueryExtension.argtypes = [
            ctypes.c_void_p, ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_int)]
        self.damage.XDamageCreate.restype = ctypes.c_ulong
        self.damage.XDamageCreate.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int]
        self.dpy = self.x.XOpenDisplay(display.encode())
        if not self.dpy:
            raise SystemExit(f"cannot open display {display}")
        # A window that is gone before its damage object is made is no fault.
        self._ignore = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)(
            lambda d, e: 0)
        self.x.XSetErrorHandler(self._ignore)
        event_base, error_base = ctypes.c_int(), ctypes.c_int()
        if not self.damage.XDamageQueryExtension(self.dpy, ctypes.byref(event_base),
                                                 ctypes.byref(error_base)):
            raise SystemExit("the X server has no DAMAGE extension")
        self.damage_notify = event_base.value
        self.root = self.x.XDefaultRootWindow(self.dpy)
        self.x.XSelectInput(self.dpy, self.root, SUBSTRUCTURE_NOTIFY_MASK)
        self.x.XSync(self.dpy, 0)
        self.fd = self.x.XConnectionNumber(self.dpy)

    def title(self, window):
        name = ctypes.c_char_p()
        if self.x.XFetchName(self.dpy, window, ctypes.byref(name)) and name.value:
            return name.value.decode("latin-1")
        return ""

    def size(self, window):
        root, x, y = ctypes.c_ulong(), ctypes.c_int(), ctypes.c_int()
        w, h, border, depth = (ctypes.c_uint(), ctypes.c_uint(), ctypes.c_uint(),
                               ctypes.c_uint())
        self.x.XGetGeometry(self.dpy, ctypes.c_ulong(window), ctypes.byref(root),
                            ctypes.byref(x), ctypes.byref(y), ctypes.byref(w),
                            ctypes.byref(h), ctypes.byref(border), ctypes.byref(depth))
        return w.value, h.value

    def wait(self, process, timeout=30.0):
        """Times (monotonic) of the first top-level map and of its first paint."""
        deadline = time.monotonic() + timeout
        mapped_window, mapped_at = None, None
        event = XEvent()
        while True:
            while self.x.XPending(self.dpy):
                self.x.XNextEvent(self.dpy, ctypes.byref(event))
                now = time.monotonic()
                if event.type == X_CREATE_NOTIFY:
                    # Watched from its creation, so no paint after the map is missed.
                    self.damage.XDamageCreate(self.dpy, _window_at(event, 40),
                                              DAMAGE_REPORT_NON_EMPTY)
                    self.x.XFlush(self.dpy)
                elif event.type == X_MAP_NOTIFY and mapped_window is None:
                    override_redirect = ctypes.c_int.from_buffer(event, 48).value
                    if not override_redirect:
                        mapped_window, mapped_at = _window_at(event, 40), now
                elif event.type == self.damage_notify and mapped_window is not None:
                    if _window_at(event, 32) == mapped_window:
                        return mapped_window, mapped_at, now
            if process.poll() is not None:
                raise RuntimeError(f"the program ended early (status {process.returncode})")
            left = deadline - time.monotonic()
            if left <= 0:
                raise RuntimeError("no window was shown and painted in time")
            select.select([self.fd], [], [], min(left, 0.05))


# --- the page cache ------------------------------------------------------------

def files_read(command, env):
    """Every regular file the command opens or maps until its window is painted."""
    trace = tempfile.NamedTemporaryFile(prefix="start-trace-", delete=False)
    trace.close()
    process = subprocess.Popen(["strace", "-f", "-qq", "-e", "trace=openat,open,execve",
                                "-o", trace.name] + command, env=env,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                               start_new_session=True)
    try:
        WATCHER.wait(process, timeout=60)
    finally:
        stop(process)
    found = set()
    with open(trace.name, errors="replace") as lines:
        for line in lines:
            m = re.search(r'(?:openat|open|execve)\((?:AT_FDCWD, )?"([^"]+)".*\) = (\d+)', line)
            if m and m.group(1).startswith("/") and not m.group(1).startswith(
                    ("/proc", "/sys", "/dev", "/tmp")):
                found.add(m.group(1))
    os.unlink(trace.name)
    return sorted(p for p in found if os.path.isfile(p))


def evict(paths):
    for path in paths:
        try:
            fd = os.open(path, os.O_RDONLY)
        except OSError:
            continue
        try:
            os.posix_fadvise(fd, 0, 0, os.POSIX_FADV_DONTNEED)
        finally:
            os.close(fd)


# --- one run ---------------------------------------------------------------------

def stop(process):
    # The whole group: a program run under strace outlives a killed strace,
    # and a copy left running would keep the next one from starting.
    try:
        os.killpg(process.pid, signal.SIGKILL)
    except ProcessLookupError:
        pass
    process.wait()


def libraries(pid):
    seen = set()
    with open(f"/proc/{pid}/maps") as maps:
        for line in maps:
            path = line.split()[-1] if len(line.split()) >= 6 else ""
            if re.search(r"\.so(\.|$)", path):
                seen.add(path)
    return len(seen)


def cpu_ms(pid):
    """CPU time of all the program's threads so far: less moved by a busy
    machine than the wall-clock figures."""
    total = 0
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{task}/schedstat") as stat:
                total += int(stat.read().split()[0])
        except OSError:
            pass
    return total / 1e6


def run(command, env, title):
    # A killed run leaves its lock behind; a start after a normal end finds
    # none, and taking over a stale lock is not what is measured.
    home = env.get("VORPLANDO_HOME")
    if home:
        for name in os.listdir(home):
            if name.endswith(".lock") or name.endswith(".lock.rmlock"):
                os.unlink(os.path.join(home, name))
    start = time.monotonic()
    process = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL, start_new_session=True)
    try:
        window, mapped, painted = WATCHER.wait(process)
        count = libraries(process.pid)
        cpu = cpu_ms(process.pid)
        shown = WATCHER.title(window)
        width, height = WATCHER.size(window)
    finally:
        stop(process)
    # A message box carries the program's name as well: the size tells it
    # from the main window.
    if shown != title or width < 800 or height < 500:
        raise RuntimeError(f"the first window shown was \"{shown}\" of {width}x{height}, "
                           f"not the main window")
    return (mapped - start) * 1e3, (painted - start) * 1e3, count, cpu


def summary(values):
    return (f"median {statistics.median(values):7.3f}  min {min(values):7.3f}  "
            f"max {max(values):7.3f}")


def main():
    global WATCHER
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--pairs", type=int, default=15)
    parser.add_argument("--build", default=os.path.join(ROOT, "build"))
    parser.add_argument("--modes", default="cold,warm")
    # Another build of the program in place of the bare window, to weigh one
    # change against the build before it.
    parser.add_argument("--program", help="the program (default: BUILD/vorplando)")
    parser.add_argument("--yardstick", help="what it is timed against "
                        "(default: BUILD/bare_main_window)")
    args = parser.parse_args()
    if not os.environ.get("VORPLANDO_DB_HOST"):
        raise SystemExit("VORPLANDO_DB_HOST is not set: start a database and export its settings")

    xvfb = subprocess.Popen(["Xvfb", "-displayfd", "1", "-screen", "0", "1920x1080x24",
                             "-nolisten", "tcp"], stdout=subprocess.PIPE,
                            stderr=subprocess.DEVNULL)
    home = tempfile.mkdtemp(prefix="start-home-")
    try:
        display = ":" + xvfb.stdout.readline().decode().strip()
        WATCHER = Watcher(display)
        with open(os.path.join(home, "account.dat"), "w", newline="") as account:
            account.write("[server_data]\r\nemail=demo@vorplando.test\r\nwachtwoord=demo\r\n")
        shutil.copy(os.path.join(ROOT, "src/addressbook/netnummers.dat"), home)
        env = dict(os.environ, DISPLAY=display, VORPLANDO_HOME=home, QT_QPA_PLATFORM="xcb")
        ours = [args.program or os.path.join(args.build, "vorplando")]
        bare = [args.yardstick or os.path.join(args.build, "bare_main_window")]

        # The files to drop: those either program reads, for both before every
        # cold run, so that neither finds the other's files warm.
        files = sorted(set(files_read(ours, env)) | set(files_read(bare, env)))
        print(f"display {display}; {len(files)} files dropped from the page cache before "
              f"each cold run")
        for mode in args.modes.split(","):
            run(bare, env, "Vorplando")
            run(ours, env, "Vorplando")
            rows = {"map": [], "paint": [], "cpu": [], "ours cpu ms": [], "bare cpu ms": [], "ours map ms": [], "ours paint ms": [],
                    "bare map ms": [], "bare paint ms": []}
            libs = None
            for pair in range(args.pairs):
                if mode == "cold":
                    evict(files)
                b_map, b_paint, b_libs, b_cpu = run(bare, env, "Vorplando")
                if mode == "cold":
                    evict(files)
                o_map, o_paint, o_libs, o_cpu = run(ours, env, "Vorplando")
                libs = (o_libs, b_libs)
                rows["map"].append(o_map / b_map)
                rows["paint"].append(o_paint / b_paint)
                rows["cpu"].append(o_cpu / b_cpu)
                rows["ours map ms"].append(o_map)
                rows["ours paint ms"].append(o_paint)
                rows["bare map ms"].append(b_map)
                rows["bare paint ms"].append(b_paint)
                rows["ours cpu ms"].append(o_cpu)
                rows["bare cpu ms"].append(b_cpu)
                print(f"{mode} pair {pair + 1:2}: ours {o_map:7.1f} ms to map, {o_paint:7.1f} "
                      f"ms to paint; bare {b_map:7.1f} / {b_paint:7.1f} ms; ratio paint "
                      f"{o_paint / b_paint:.3f}", flush=True)
            print(f"{mode}: shared libraries loaded at the first paint: ours {libs[0]}, "
                  f"bare {libs[1]}")
            for name, values in rows.items():
                print(f"{mode} {'ratio ' if 'ms' not in name else ''}{name:14} {summary(values)}")
    finally:
        xvfb.terminate()
        xvfb.wait()
        shutil.rmtree(home, ignore_errors=True)


if __name__ == "__main__":
    main()
