#!/usr/bin/env python3
"""scripts/launch (what scripts/run starts the program with) on a terminal without a display, as a
user meets it over ssh: the launcher runs in a session of its own on a pseudo-terminal, in the
terminal's foreground process group, and Ctrl+C is typed into the terminal (the terminal sends
SIGINT to that whole group).

Usage: launch_on_a_terminal.py LAUNCHER PROGRAM RECORDER

Each round starts the launcher afresh with a private program folder, temporary folder, home and
tool log, and none of DISPLAY, WAYLAND_DISPLAY, XAUTHORITY, DBUS_SESSION_BUS_ADDRESS or
XDG_RUNTIME_DIR. This driver adopts orphans (a child subreaper), so anything the launcher or the
program leaves running turns up as a child of its own. After every round: nothing is left
running, the temporary folder is empty, and the display's socket and lock file are gone.

Rounds:
- Ctrl+C while the program runs and serves a folder with "Unload USBhost" ticked: the program
  ends as its Exit does (status 0, the USB server it started gets its close).
- Ctrl+C while the hidden display starts, while the session bus starts, and while the program
  starts: the start ends (status 130), or, once the program runs, the program ends with 0 (or
  130 when the signal came before it could take it).
- The program killed outright (SIGKILL): the launcher ends with 137 and still stops the rest.
- A temporary folder whose path holds a blank, an apostrophe, a comma, a semicolon, "=", "%" and
  letters outside ASCII: the program starts on the bus the launcher starts there, and Ctrl+C ends
  it as above. Then temporary folders of random names of such characters (QV_SEED=<n> repeats
  them), the last one too long a path for the bus's socket: a call on the session bus (gdbus)
  answers, and nothing is left.
"""

import ctypes
import os
import pty
import random
import re
import shutil
import signal
import sys
import tempfile
import threading
import time

PR_SET_CHILD_SUBREAPER = 36
TIMEOUT = 30


def fail(message):
    raise AssertionError(message)


def wait_until(condition, what, timeout=TIMEOUT):
    """Waits for `condition` (polled), failing with `what` after `timeout` seconds."""
    end = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > end:
            fail("timed out waiting for " + what)
        time.sleep(0.01)


def processes():
    """{pid: (ppid, comm, state)} of every process now."""
    table = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat", "rb") as f:
                text = f.read().decode(errors="replace")
        except OSError:
            continue
        comm = text[text.index("(") + 1:text.rindex(")")]
        fields = text[text.rindex(")") + 2:].split()
        table[int(entry)] = (int(fields[1]), comm, fields[0])
    return table


def descendants(root):
    """{pid: comm} of the processes below `root`."""
    table = processes()
    found = {}
    frontier = [root]
    while frontier:
        parent = frontier.pop()
        for pid, (ppid, comm, _) in table.items():
            if ppid == parent and pid not in found:
                found[pid] = comm
                frontier.append(pid)
    return found


def reap_adopted():
    """Reaps the children of this driver that have ended."""
    while True:
        try:
            pid, _ = os.waitpid(-1, os.WNOHANG)
        except ChildProcessError:
            return
        if pid == 0:
            return


def adopted_running():
    """The processes still running that this driver adopted (or started), as "pid comm"."""
    me = os.getpid()
    return [f"{pid} {comm}" for pid, (ppid, comm, state) in processes().items() if ppid == me and state != "Z"]


class Terminal:
    """The launcher on a pseudo-terminal, its output collected."""

    def __init__(self, argv, env):
        self.output = bytearray()
        self.pid, self.master = pty.fork()
        if self.pid == 0:
            try:
                os.execve(argv[0], argv, env)
            finally:
                os._exit(127)
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()

    def _read(self):
        while True:
            try:
                data = os.read(self.master, 4096)
            except OSError:
                return
            if not data:
                return
            self.output += data

    def ctrl_c(self):
        os.write(self.master, b"\x03")

    def wait(self):
        """The launcher's exit status (128 + the signal when one ended it)."""
        end = time.monotonic() + TIMEOUT
        while True:
            pid, status = os.waitpid(self.pid, os.WNOHANG)
            if pid:
                break
            if time.monotonic() > end:
                os.kill(self.pid, signal.SIGKILL)
                fail("the launcher did not end")
            time.sleep(0.01)
        self.reader.join(5)
        os.close(self.master)
        code = os.waitstatus_to_exitcode(status)
        return 128 - code if code < 0 else code

    def text(self):
        return self.output.decode(errors="replace")


# Every round's work folder, removed at the end whatever happened.
ROUNDS = []


def stop_everything_left():
    """Ends whatever this driver started or adopted that still runs (a failed round leaves the
    launcher, the program, the display or the bus behind), then removes every round's folder."""
    for sig, grace in ((signal.SIGTERM, 5), (signal.SIGKILL, 5)):  # TERM first: Xvfb removes its lock
        for pid in descendants(os.getpid()):
            try:
                os.kill(pid, sig)
            except ProcessLookupError:
                pass
        end = time.monotonic() + grace
        while True:
            reap_adopted()
            if not adopted_running() or time.monotonic() > end:
                break
            time.sleep(0.01)
    for r in ROUNDS:
        shutil.rmtree(r.work, ignore_errors=True)


class Round:
    def __init__(self, launcher, program, recorder, serve, tmp="tmp", args=()):
        self.work = tempfile.mkdtemp(prefix="launch-test-")
        ROUNDS.append(self)
        self.home = os.path.join(self.work, "home")
        self.tmp = os.path.join(self.work, tmp)
        self.tools = os.path.join(self.work, "tools")
        self.log = os.path.join(self.work, "tools.log")
        for folder in (self.home, self.tmp, self.tools, os.path.join(self.work, "Games")):
            os.mkdir(folder)
        usb = os.path.join(self.tools, "usbhostfs_pc")
        shutil.copy(recorder, usb)
        settings = "[Settings]\r\nUSBhostfs=%s\r\nUSB Stream=True\r\nNET Stream=False\r\n" % usb
        if serve:
            # "Auto Start/Execute" serves the folder at start-up, hidden; "Unload USBhost" closes
            # the server at the program's end.
            settings += "Hide Quorvane=1\r\nHide UsbHost=1\r\nUsb_Systray=0\r\nClose Usb=1\r\n"
            settings += '[INI]\r\nPath="%s/Games/"\r\n' % self.work
        with open(os.path.join(self.home, "Opt.ini"), "w", newline="") as f:
            f.write(settings)
        env = {k: v for k, v in os.environ.items()
               if k not in ("DISPLAY", "WAYLAND_DISPLAY", "XAUTHORITY", "DBUS_SESSION_BUS_ADDRESS",
                            "XDG_RUNTIME_DIR", "QT_QPA_PLATFORM", "SESSION_MANAGER")}
        env.update(TMPDIR=self.tmp, HOME=self.work, QUORVANE_HOME=self.home,
                   XDG_CONFIG_HOME=os.path.join(self.work, "config"),
                   XDG_DATA_HOME=os.path.join(self.work, "data"),
                   QUORVANE_TOOL_LOG=self.log, QUORVANE_TOOL_STAY_MS="-1", QUORVANE_STARTUP_PROBE="1")
        self.terminal = Terminal([launcher, program, *args], env)
        self.seen = {}

    def watch(self):
        """Notes the processes below the launcher (those it started, and theirs)."""
        self.seen.update(descendants(self.terminal.pid))
        return self.seen

    def wait_for_process(self, comm):
        return wait_until(lambda: [p for p, c in self.watch().items() if c == comm], comm + " to start")

    def tool_log(self):
        try:
            with open(self.log) as f:
                return f.read()
        except FileNotFoundError:
            return ""

    def finish(self, name):
        """Waits for the launcher and checks that nothing of the run is left; its status."""
        status = self.terminal.wait()
        problems = []
        end = time.monotonic() + 10
        while True:
            reap_adopted()
            left = adopted_running()
            if not left or time.monotonic() > end:
                break
            time.sleep(0.01)
        if left:
            problems.append("left running: " + ", ".join(left))
            for entry in left:
                os.kill(int(entry.split()[0]), signal.SIGKILL)
        made = sorted(os.listdir(self.tmp))
        if made:
            problems.append("left in the temporary folder: " + ", ".join(made))
        for pid, comm in self.seen.items():
            if comm != "Xvfb":
                continue
            for lock in [f for f in os.listdir("/tmp") if re.fullmatch(r"\.X\d+-lock", f)]:
                try:
                    with open(os.path.join("/tmp", lock)) as f:
                        owner = int(f.read().strip() or 0)
                except (OSError, ValueError):
                    continue
                if owner == pid:
                    problems.append("the display's lock file /tmp/%s was left" % lock)
        if problems:
            fail("%s: %s\n--- terminal ---\n%s" % (name, "; ".join(problems), self.terminal.text()))
        self.final_log = self.tool_log()
        shutil.rmtree(self.work, ignore_errors=True)
        return status


# What a temporary folder's name may hold that a D-Bus address must escape, and more.
ODD = " '\",;=%&$`\\!#()[]{}~^*?<>|@+:éüßЖ中"


def ctrl_c_while_the_program_runs(launcher, program, recorder, tmp, what):
    """Ctrl+C while the program runs: it ends as its Exit does, and the served folder's server
    gets its close."""
    r = Round(launcher, program, recorder, serve=True, tmp=tmp)
    try:
        wait_until(lambda: "@@ usbhostfs_pc " in r.tool_log() and "quorvane-started" in r.terminal.text(),
                   "the program to start and serve its folder (%s)" % what)
    except AssertionError as e:
        fail("%s\n--- terminal ---\n%s" % (e, r.terminal.text()))
    r.watch()
    usb = re.search(r"^@@ usbhostfs_pc (\d+)", r.tool_log(), re.M).group(1)
    r.terminal.ctrl_c()
    status = r.finish("Ctrl+C while the program runs (%s)" % what)
    if status != 0:
        fail("Ctrl+C while the program runs (%s): the launcher ended with %d, not 0" % (what, status))
    if "@@ term %s\n" % usb not in r.final_log:
        fail("Ctrl+C while the program runs (%s): the USB server did not get its close:\n%s" % (what, r.final_log))
    print("Ctrl+C while the program runs (%s): the program ended as Exit does (0, the USB server closed), nothing left"
          % what)


def run(launcher, program, recorder):
    ctrl_c_while_the_program_runs(launcher, program, recorder, "tmp", "a plain temporary folder")
    ctrl_c_while_the_program_runs(launcher, program, recorder, "tmp of Zoë's, l'été; a=b %41",
                                  "a temporary folder of an odd name")

    # A call on the bus the launcher starts in temporary folders of random odd names.
    gdbus = shutil.which("gdbus")
    seed = int(os.environ.get("QV_SEED") or random.SystemRandom().randrange(1 << 32))
    print("[   SEED   ] QV_SEED=%d" % seed)
    rng = random.Random(seed)
    # The last one long: its socket's path would pass the 107 bytes a socket's path may have.
    for n in range(7 if gdbus else 0):
        tmp = "".join(rng.choice(ODD + "abc") for _ in range(rng.randint(1, 24) if n < 6 else 100))
        call = ("call", "--session", "--dest", "org.freedesktop.DBus", "--object-path", "/org/freedesktop/DBus",
                "--method", "org.freedesktop.DBus.GetId")
        r = Round(launcher, gdbus, recorder, serve=False, tmp=tmp, args=call)
        status = r.finish("a bus call under %r" % tmp)
        if status != 0 or not re.search(r"\('[0-9a-f]{32}',\)", r.terminal.text()):
            fail("a bus call under %r: the launcher ended with %d:\n%s" % (tmp, status, r.terminal.text()))
        print("a bus call under %r: answered, nothing left" % tmp)

    # Ctrl+C while what the program runs on starts, and while the program starts.
    for comm in ("Xvfb", "dbus-daemon", "quorvane"):
        r = Round(launcher, program, recorder, serve=False)
        r.wait_for_process(comm)
        r.terminal.ctrl_c()
        status = r.finish("Ctrl+C while %s starts" % comm)
        program_ran = any(c == "quorvane" for c in r.seen.values())
        if status != 130 and not (program_ran and status == 0):
            fail("Ctrl+C while %s starts: the launcher ended with %d" % (comm, status))
        print("Ctrl+C while %s starts: ended with %d, nothing left" % (comm, status))

    # The program killed outright: the rest is still stopped.
    r = Round(launcher, program, recorder, serve=False)
    wait_until(lambda: "quorvane-started" in r.terminal.text(), "the program to start")
    (pid,) = r.wait_for_process("quorvane")
    os.kill(pid, signal.SIGKILL)
    status = r.finish("the program killed")
    if status != 137:
        fail("the program killed: the launcher ended with %d, not 137" % status)
    print("the program killed: the launcher ended with 137, nothing left")


def main():
    launcher, program, recorder = sys.argv[1:4]
    for tool in ("Xvfb", "xauth", "mcookie", "dbus-daemon", "setsid"):
        if not shutil.which(tool):
            print(tool + " is not installed: skipped")
            return 77
    libc = ctypes.CDLL(None, use_errno=True)
    if libc.prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0) != 0:
        print("cannot adopt orphans: skipped")
        return 77
    try:
        run(launcher, program, recorder)
    except AssertionError as e:
        print(e)
        return 1
    finally:
        stop_everything_left()
    return 0


if __name__ == "__main__":
    sys.exit(main())
