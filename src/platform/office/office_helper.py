# Keeps one headless LibreOffice for the reader's exports and converts documents through it.
#
#   python3 -c SCRIPT OFFICE PROFILE_URL PIPE_NAME START_SECONDS
#
# Starts OFFICE (soffice.bin, or a launcher) with the private profile, listening on the named
# pipe, and answers on stdout, one line each, fields separated by TAB:
#   ready PID                 the office answers; PID is its process
#   fail KIND TEXT            it could not start: KIND uno (this Python has no uno module),
#                             start (the office ended), timeout
# Then reads requests on stdin, one per line:
#   convert INPUT OUTPUT FILTER FILTER_OPTIONS
# and answers "ok", or "error KIND TEXT" with KIND load or store. End of input ends the office.
# Both this process and the office die with their parent (PR_SET_PDEATHSIG), so a crash of the
# reader leaves nothing running.
import ctypes
import os
import signal
import subprocess
import sys
import time

PR_SET_PDEATHSIG = 1
RESTART_CODE = 81  # the office asks to be started again (a new profile was just made)


libc = ctypes.CDLL(None, use_errno=True)


def die_with(parent):
    libc.prctl(PR_SET_PDEATHSIG, signal.SIGKILL)
    if os.getppid() != parent:
        os._exit(1)


def answer(*fields):
    sys.stdout.write("\t".join(" ".join(str(f).split()) for f in fields) + "\n")
    sys.stdout.flush()


def main():
    office, profile, pipe, limit = sys.argv[1], sys.argv[2], sys.argv[3], float(sys.argv[4])
    deadline = time.monotonic() + limit
    me = os.getpid()
    args = [office, "-env:UserInstallation=" + profile, "--headless", "--invisible", "--nocrashreport",
            "--nodefault", "--nologo", "--norestore", "--nolockcheck",
            "--accept=pipe,name=%s;urp;StarOffice.ComponentContext" % pipe]

    def launch():
        return subprocess.Popen(args, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL, preexec_fn=lambda: die_with(me))

    # The office starts while this Python loads the bridge.
    proc = launch()
    try:
        import uno
        from com.sun.star.beans import PropertyValue
        from com.sun.star.connection import NoConnectException
    except ImportError as e:
        proc.kill()
        answer("fail", "uno", e)
        return 2

    def props(**values):
        out = []
        for name, value in values.items():
            p = PropertyValue()
            p.Name, p.Value = name, value
            out.append(p)
        return tuple(out)

    local = uno.getComponentContext()
    resolver = local.ServiceManager.createInstanceWithContext("com.sun.star.bridge.UnoUrlResolver", local)
    # Asking the bridge costs far more than looking for the pipe's socket, where LibreOffice makes it;
    # the bridge is asked anyway now and then in case the socket lies elsewhere.
    sockets = [os.path.join(d, "OSL_PIPE_%d_%s" % (os.getuid(), pipe)) for d in ("/tmp", "/var/tmp")]
    ctx = None
    restarts = 0
    last_try = 0.0
    while ctx is None:
        now = time.monotonic()
        if any(os.path.exists(s) for s in sockets) or now - last_try >= 0.5:
            last_try = now
            try:
                ctx = resolver.resolve("uno:pipe,name=%s;urp;StarOffice.ComponentContext" % pipe)
                break
            except NoConnectException:
                pass
        code = proc.poll()
        if code == RESTART_CODE and restarts < 3:
            restarts += 1
            proc = launch()
        elif code is not None:
            answer("fail", "start", "%s ended with code %d" % (office, code))
            return 1
        elif now > deadline:
            proc.kill()
            answer("fail", "timeout", "no answer from %s" % office)
            return 1
        time.sleep(0.02)
    desktop = ctx.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", ctx)
    answer("ready", proc.pid)

    for line in sys.stdin:
        fields = line.rstrip("\r\n").split("\t")
        if len(fields) != 5 or fields[0] != "convert":
            answer("error", "load", "bad request")
            continue
        _, source, target, filter_name, filter_options = fields
        try:
            doc = desktop.loadComponentFromURL(uno.systemPathToFileUrl(source), "_blank", 0,
                                               props(Hidden=True, FilterName="HTML (StarWriter)"))
            if doc is None:
                raise RuntimeError("cannot open " + source)
        except Exception as e:
            answer("error", "load", getattr(e, "Message", "") or e)
            if proc.poll() is not None:
                return 3
            continue
        try:
            doc.storeToURL(uno.systemPathToFileUrl(target),
                           props(FilterName=filter_name, FilterOptions=filter_options, Overwrite=True))
            answer("ok")
        except Exception as e:
            answer("error", "store", getattr(e, "Message", "") or e)
        finally:
            try:
                doc.close(True)
            except Exception:
                pass
        if proc.poll() is not None:
            return 3

    try:
        desktop.terminate()
    except Exception:
        pass
    try:
        proc.wait(10)
    except subprocess.TimeoutExpired:
        proc.kill()
    return 0


sys.exit(main())
