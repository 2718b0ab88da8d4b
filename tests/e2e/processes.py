"""Starting and stopping processes so that none outlives the runs."""

import ctypes
import os
import signal
import subprocess

_PR_SET_PDEATHSIG = 1


def own_group_dying_with_parent():
    """Run in the child before exec: it leads a process group of its own (so it can
    be stopped with its children) and is killed when the driver dies, even by SIGKILL."""
    os.setpgrp()
    try:
        libc = ctypes.CDLL(None, use_errno=True)
        libc.prctl(_PR_SET_PDEATHSIG, signal.SIGKILL, 0, 0, 0)
    except (OSError, AttributeError):
        pass  # not Linux: the driver's own clean-up still stops it


def stop_group(process, first_signal=signal.SIGTERM, grace=5):
    """Stops a process started with own_group_dying_with_parent, and its group.

    The group is signalled only while its leader is not yet reaped, so the id
    cannot have passed to another process.
    """
    if process.returncode is not None:
        return
    _signal_group(process, first_signal)
    try:
        process.wait(timeout=grace)
    except subprocess.TimeoutExpired:
        _signal_group(process, signal.SIGKILL)
        process.wait(timeout=grace)


def _signal_group(process, sig):
    try:
        os.killpg(process.pid, sig)
    except (ProcessLookupError, PermissionError):
        pass
