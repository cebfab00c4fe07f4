#!/usr/bin/env python3
"""Load tests for the tests: runs a build's whole ctest suite RUNS times (default 3) pinned to a
few cores (default two) beside a CPU load (a busy loop pinned to each of those cores), and
reports every case that failed or came within 20 % of its timeout in any run.

    tools/load-test.py [--runs N] [--cores 0,1] [--jobs N] [BUILD]   (BUILD: default build)

The build must have its tests built (`make test-build`, or a `make test` before). Each run's
ctest output goes to BUILD/load-test/run-N.log, its results to run-N.xml (JUnit). Exits 1 when a
case failed in any run, 0 otherwise (cases near their timeouts are reported, not failed).
"""
import argparse
import json
import os
import subprocess
import sys
import time
import xml.etree.ElementTree as ElementTree
from pathlib import Path

DEFAULT_TIMEOUT = 1500.0  # ctest's own for a case with no TIMEOUT property
NEAR = 0.8  # a case that took this share of its timeout came near it


def first_cores(count):
    allowed = sorted(os.sched_getaffinity(0))
    if len(allowed) < count:
        sys.exit(f"load-test: only {len(allowed)} cores may be used here, not {count}")
    return allowed[:count]


def timeouts_of(build):
    """Each case's timeout in seconds, from ctest's own listing."""
    listing = subprocess.run(['ctest', '--test-dir', str(build), '--show-only=json-v1'], check=True,
                             capture_output=True, text=True).stdout
    timeouts = {}
    for case in json.loads(listing)['tests']:
        timeout = DEFAULT_TIMEOUT
        for prop in case.get('properties', []):
            if prop['name'] == 'TIMEOUT':
                timeout = float(prop['value'])
        timeouts[case['name']] = timeout
    return timeouts


def busy_loops(cores):
    """One shell spinning on each core, started pinned to it."""
    return [subprocess.Popen(['taskset', '-c', str(core), 'sh', '-c', 'while :; do :; done']) for core in cores]


def run_suite(build, cores, jobs, log, junit):
    command = ['taskset', '-c', ','.join(map(str, cores)), 'ctest', '--test-dir', str(build), '-j', str(jobs),
               '--output-on-failure', '--output-junit', str(junit)]
    loops = busy_loops(cores)
    started = time.monotonic()
    try:
        with open(log, 'w') as out:
            status = subprocess.run(command, stdout=out, stderr=subprocess.STDOUT).returncode
    finally:
        for loop in loops:
            loop.kill()
            loop.wait()
    return status, time.monotonic() - started


def results_of(junit):
    """(name, status, seconds) for each case of a JUnit file of ctest's."""
    for case in ElementTree.parse(junit).getroot().iter('testcase'):
        status = case.get('status', 'run')
        if case.find('failure') is not None or status == 'fail':
            status = 'failed'
        elif case.find('skipped') is not None or status in ('notrun', 'disabled'):
            status = 'skipped'
        else:
            status = 'passed'
        yield case.get('name'), status, float(case.get('time', '0'))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n\n')[0])
    parser.add_argument('build', nargs='?', default='build', type=Path)
    parser.add_argument('--runs', type=int, default=3)
    parser.add_argument('--cores', help='the cores to pin to, such as 2,3 (default: the first two allowed)')
    parser.add_argument('--jobs', type=int, help='ctest jobs (default: one per core)')
    options = parser.parse_args()

    cores = [int(core) for core in options.cores.split(',')] if options.cores else first_cores(2)
    jobs = options.jobs or len(cores)
    build = options.build.resolve()
    if not (build / 'CTestTestfile.cmake').is_file():
        sys.exit(f"load-test: {build} is no build folder with tests (make test-build)")
    timeouts = timeouts_of(build)
    out = build / 'load-test'
    out.mkdir(exist_ok=True)

    findings = {}  # name -> list of what happened, one line per run that found something
    for run in range(1, options.runs + 1):
        log, junit = out / f'run-{run}.log', out / f'run-{run}.xml'
        print(f"load-test: run {run} of {options.runs}: ctest -j {jobs} on cores {cores}, "
              f"a busy loop on each", flush=True)
        status, seconds = run_suite(build, cores, jobs, log, junit)
        failed, near, slowest = [], [], []
        for name, result, taken in results_of(junit):
            timeout = timeouts.get(name, DEFAULT_TIMEOUT)
            slowest.append((taken, name))
            if result == 'failed':
                failed.append(name)
                findings.setdefault(name, []).append(f"run {run}: FAILED after {taken:.1f} s (timeout {timeout:.0f} s)")
            elif result == 'passed' and taken >= NEAR * timeout:
                near.append(name)
                findings.setdefault(name, []).append(f"run {run}: {taken:.1f} s of its {timeout:.0f} s timeout")
        print(f"load-test: run {run}: ctest status {status}, {seconds:.0f} s; {len(failed)} failed, "
              f"{len(near)} within 20 % of their timeout (log: {log})")
        for taken, name in sorted(slowest, reverse=True)[:5]:
            print(f"load-test:   slowest: {taken:7.1f} s of {timeouts.get(name, DEFAULT_TIMEOUT):5.0f}  {name}")
        for name in failed + near:
            print(f"load-test:   {findings[name][-1].split(': ', 1)[1]}  {name}")

    if not findings:
        print(f"load-test: in {options.runs} runs no case failed or came within 20 % of its timeout")
        return 0
    print(f"load-test: cases that failed or came within 20 % of their timeout in {options.runs} runs:")
    for name, lines in sorted(findings.items()):
        print(f"  {name}")
        for line in lines:
            print(f"    {line}")
    return 1 if any('FAILED' in line for lines in findings.values() for line in lines) else 0


if __name__ == '__main__':
    sys.exit(main())
