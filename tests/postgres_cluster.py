"""A PostgreSQL cluster of its own in a scratch folder, for the score
board's test and its load script: Debian's postgresql, run as the
unprivileged postgres user when started by root, on a free port of
127.0.0.1, with one empty database "boards"."""
import os
import pwd
import shutil
import socket
import subprocess


def start(folder, fsync=True):
    """((address, stop), None), or (None, why) when no cluster can run here."""
    bins = sorted(os.listdir("/usr/lib/postgresql")) if os.path.isdir("/usr/lib/postgresql") else []
    if not bins:
        return None, "Debian's postgresql is not installed"
    bindir = "/usr/lib/postgresql/%s/bin" % bins[-1]
    run_as = []
    if os.geteuid() == 0:
        try:
            pwd.getpwnam("postgres")
        except KeyError:
            return None, "running as root and no unprivileged postgres user exists"
        run_as = ["runuser", "-u", "postgres", "--"]
    os.makedirs(os.path.join(folder, "sock"))
    if run_as:
        shutil.chown(folder, "postgres")
        shutil.chown(os.path.join(folder, "sock"), "postgres")
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        port = s.getsockname()[1]
    quiet = {"stdout": subprocess.DEVNULL, "stderr": subprocess.DEVNULL}
    subprocess.run(run_as + [bindir + "/initdb", "-D", folder + "/data", "-A", "trust", "-U", "postgres"],
                   check=True, **quiet)
    options = "-p %d -k %s/sock -c listen_addresses=127.0.0.1" % (port, folder)
    if not fsync:
        options += " -c fsync=off"
    subprocess.run(run_as + [bindir + "/pg_ctl", "-D", folder + "/data", "-l", folder + "/pg.log", "-w", "-o",
                             options, "start"], check=True, **quiet)
    subprocess.run(run_as + [bindir + "/createdb", "-h", "127.0.0.1", "-p", str(port), "-U", "postgres", "boards"],
                   check=True, **quiet)

    def stop():
        subprocess.run(run_as + [bindir + "/pg_ctl", "-D", folder + "/data", "-m", "fast", "-w", "stop"], **quiet)
    return ("postgresql://postgres@127.0.0.1:%d/boards" % port, stop), None
