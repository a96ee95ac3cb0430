#!/usr/bin/python3
"""End-to-end suite: the programs as scripts/run.sh builds them, driven from
their own windows as a user would, against the fake web services.

  tests/e2e/run_e2e.py [--build DIR] [--shots DIR] [--keep] [ROAD...]

Builds the targets scripts/run.sh builds (and the fake services), copies the
programs those targets make into a folder of their own, and starts the world
(session.py). Each road is one test; they share the running program in the
order below and a road that fails leaves the program to be started afresh
for the next one. Prints one line per road and closes with
'N passed, N failed'; the exit status is 0 only when every road passed.
"""

import argparse
import os
import re
import shlex
import shutil
import signal
import subprocess
import sys
import time
import traceback

sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import roads  # noqa: E402
import session  # noqa: E402
import ui  # noqa: E402

SUITE_LIMIT_S = 600  # the whole suite, start-up and every road


def run_sh_targets(source):
    """The build targets scripts/run.sh builds, read from the script itself."""
    text = open(os.path.join(source, "scripts", "run.sh"), encoding="utf-8").read()
    m = re.search(r"cmake --build \S+[^\n]*?--target ([^\n|&;]*)", text)
    if not m:
        raise SystemExit("run_e2e: no 'cmake --build ... --target' in scripts/run.sh")
    return [t for t in m.group(1).split() if re.fullmatch(r"[A-Za-z][\w.-]*", t)]


def made_by(build, targets):
    """The files the targets make: their inputs, through phony (grouping)
    targets, as ninja reports them."""
    made, todo, seen = set(), list(targets), set()
    while todo:
        target = todo.pop()
        if target in seen:
            continue
        seen.add(target)
        out = subprocess.run(["ninja", "-C", build, "-t", "query", target], capture_output=True, text=True).stdout
        lines = out.splitlines()
        try:
            start = lines.index("  input: phony")
        except ValueError:
            made.add(target)  # made by a rule of its own
            continue
        for line in lines[start + 1:]:
            if not line.startswith("    "):
                break
            todo.append(line.strip().lstrip("| "))
    return made


def build_and_stage(source, build, stage):
    targets = run_sh_targets(source)
    print(f"e2e: building {' '.join(targets)} fake-services (as scripts/run.sh does)", flush=True)
    subprocess.run(["cmake", "--build", build, "-j", str(min(os.cpu_count() or 2, 6)), "--target", *targets,
                    "fake-services"], check=True, stdout=subprocess.DEVNULL)
    # Only what those targets make goes into the stage, so a program the
    # installed program needs but the script does not build is missing here
    # as it would be for a user.
    made = made_by(build, targets)
    os.makedirs(stage, exist_ok=True)
    for rel in ("src/app/ravo-lumora", "src/app/ravo-lumora-setup", "src/app/ravo-lumora-player"):
        name = os.path.basename(rel)
        if rel in made or name in made:
            shutil.copy2(os.path.join(build, rel), os.path.join(stage, name))
    shutil.copy2(os.path.join(build, "tests", "fake-services"), os.path.join(stage, "fake-services"))
    for needed in ("ravo-lumora", "ravo-lumora-setup"):
        if not os.path.exists(os.path.join(stage, needed)):
            raise SystemExit(f"run_e2e: scripts/run.sh does not build {needed}")


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    source = os.path.abspath(os.path.join(here, "..", ".."))
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default=os.path.join(source, "build"))
    parser.add_argument("--shots", default=os.environ.get("E2E_SHOTS"),
                        help="folder for screenshots of the roads and of each failure")
    parser.add_argument("--keep", action="store_true", help="keep the suite's temporary folder")
    parser.add_argument("--hold", action="store_true",
                        help="after the roads, keep the world up until interrupted (for trying by hand)")
    parser.add_argument("roads", nargs="*", help="run only these roads (by name)")
    args = parser.parse_args()

    # The suite ends itself, whatever hangs.
    def out_of_time(*_):
        raise TimeoutError(f"the suite ran over its {SUITE_LIMIT_S} s")

    # Stopped from outside (a CI time limit, ^C): the world is taken down too.
    def stopped(*_):
        raise KeyboardInterrupt()

    signal.signal(signal.SIGALRM, out_of_time)
    signal.signal(signal.SIGTERM, stopped)
    signal.alarm(SUITE_LIMIT_S)

    started = time.monotonic()
    s = session.Session(stage=None, source=source, keep=args.keep)
    s.stage = os.path.join(s.dir, "programs")
    passed, failed = [], []
    try:
        build_and_stage(source, os.path.abspath(args.build), s.stage)
        s.start()
        driver = roads.Driver(s, args.shots)
        chosen = [r for r in roads.ROADS if not args.roads or r.__name__ in args.roads]
        for road in chosen:
            name = road.__name__
            t0 = time.monotonic()
            try:
                driver.begin(name)
                road(driver)
                passed.append(name)
                print(f"PASS {name} ({time.monotonic() - t0:.1f} s)", flush=True)
            except ui.StepFailed as e:
                failed.append(name)
                print(f"FAIL {name}: step '{driver.step_name}': {e}", flush=True)
                driver.failed()
            except TimeoutError:
                raise
            except Exception as e:  # noqa: BLE001 - any fault of a road is that road's failure
                failed.append(name)
                print(f"FAIL {name}: step '{driver.step_name}': {type(e).__name__}: {e}", flush=True)
                traceback.print_exc(limit=4)
                driver.failed()
        if args.hold:
            signal.alarm(0)
            with open(os.path.join(s.dir, "env.sh"), "w") as f:
                for k, v in sorted(s.env.items()):
                    if k in ("DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "HOME", "PATH", "LANG", "E2E_OPENED") \
                            or k.startswith(("XDG_", "QT")):
                        f.write(f"export {k}={shlex.quote(v)}\n")
                f.write(f"# the program: {os.path.join(s.stage, 'ravo-lumora')}\n")
            print(f"e2e: holding; source {s.dir}/env.sh", flush=True)
            time.sleep(1800)
    except (TimeoutError, KeyboardInterrupt) as e:
        print(f"FAIL suite: {str(e) or 'stopped from outside'}", flush=True)
        failed.append("suite")
    except (subprocess.CalledProcessError, ui.StepFailed, SystemExit) as e:
        print(f"FAIL start-up: {e}", flush=True)
        failed.append("start-up")
    finally:
        signal.alarm(0)
        if failed:
            # What went wrong stays for a look: the programs' logs and home.
            s.keep = True
        if s.keep:
            print(f"e2e: logs and home kept in {s.dir}", flush=True)
        s.close()
    print(f"e2e: {time.monotonic() - started:.0f} s", flush=True)
    print(f"{len(passed)} passed, {len(failed)} failed", flush=True)
    return 0 if not failed else 1


if __name__ == "__main__":
    sys.exit(main())
