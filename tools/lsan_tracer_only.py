#!/usr/bin/env python3
"""Exit 0 when every test of the last ctest run that failed did so only because LeakSanitizer's
own tracer crashed at exit ("Tracer caught signal", "LeakSanitizer has encountered a fatal
error") after the test itself had passed, and no sanitizer reported anything; exit 1 otherwise.

LeakSanitizer (clang 14) now and then crashes while it stops the threads of a process that used
Mesa's software GL. That is a fault of the checker, not of the test: ./test --sanitize runs such
tests once more, and only such tests.
Usage: lsan_tracer_only.py BUILD_DIR"""
import re
import sys
from pathlib import Path

tmp = Path(sys.argv[1]) / "Testing" / "Temporary"
try:
    failed = [l.split(":", 1)[1].strip() for l in (tmp / "LastTestsFailed.log").read_text().splitlines() if ":" in l]
    log = (tmp / "LastTest.log").read_text(errors="replace")
except OSError:
    sys.exit(1)
if not failed:
    sys.exit(1)
for name in failed:
    m = re.search(r'Testing: ' + re.escape(name) + r'\n(.*?)\nTest (Failed|Passed)', log, re.S)
    if not m:
        sys.exit(1)
    out = m.group(1)
    crashed = "Tracer caught signal" in out and "LeakSanitizer has encountered a fatal error" in out
    passed = "[  PASSED  ]" in out and "[  FAILED  ]" not in out
    reported = re.search(r"ERROR: (Address|Leak|UndefinedBehavior)Sanitizer|runtime error:", out)
    if not (crashed and passed) or reported:
        sys.exit(1)
print("lsan_tracer_only: " + ", ".join(failed) + " passed; only LeakSanitizer's tracer crashed at exit")
