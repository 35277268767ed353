#!/usr/bin/env bash
# The program's threads under ThreadSanitizer: the tests of the data layer,
# the SQL console, the background data checks and their deadlines, the
# termination signals and a server restart, built with -fsanitize=thread
# into build-tsan/ (those test programs only) and run against a private
# loopback server. Fails on a failed test and on any report, a child
# process's too. Extra arguments go to CTest.
set -euo pipefail
cd "$(dirname "$0")/.."
tests=(tst_datalayer tst_sqlconsole tst_datachecks tst_terminationsignals tst_serverrestart)
scripts/install-deps.sh
# Line tables only and light optimisation: enough for the reports' stacks,
# and quicker to build than the suite's -O2 -g.
cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELVANE_BENCH=OFF \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" \
  -DCMAKE_CXX_FLAGS="-fsanitize=thread" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=thread" >/dev/null
targets=()
for t in "${tests[@]}"; do targets+=(--target "$t"); done
cmake --build build-tsan -j"$(nproc)" "${targets[@]}"

work=$(mktemp -d)
trap 'scripts/fbserver.sh stop "$work/server"; rm -rf "$work"' EXIT
. scripts/test-env.sh "$work"

# What the tool is told (scripts/tsan.supp says why for each library):
#  - each process writes its reports to a file of its own, so the report of
#    a child that a test starts and kills is not lost;
#  - Qt, the client library and the embedded engine are not built with the
#    tool: what they do with memory, and the locks they take, are not seen
#    (ignore_noninstrumented_modules). So our threads hand data to each
#    other only through our own locks, atomics and joins, and to the UI
#    thread by queued signals whose arguments are of Qt's own types, which
#    Qt copies in its own code: an object our code builds in one thread
#    (a functor, or a copy of an enum of ours) and Qt's event queue carries
#    to another would be reported, as the queue's lock is not seen;
#  - the embedded engine is loaded from the start and so stays loaded
#    until the end: the tool ignores it by name, and ends a process in
#    which a library so named is unloaded;
#  - a process forked to start a tool may start a thread before its exec
#    (the client library and the engine register fork handlers): allowed,
#    as it execs at once.
engine=$(find /usr/lib -name libEngine12.so -path '*firebird*' | head -n 1)
export LD_PRELOAD="$engine"
export TSAN_OPTIONS="suppressions=$PWD/scripts/tsan.supp log_path=$work/report ignore_noninstrumented_modules=1 die_after_fork=0 second_deadlock_stack=1"
status=0
pattern="^($(IFS='|'; echo "${tests[*]}"))\$"
ctest --test-dir build-tsan --output-on-failure -R "$pattern" "$@" || status=$?
unset LD_PRELOAD
if compgen -G "$work/report.*" >/dev/null; then
  cat "$work"/report.*
  echo "ThreadSanitizer reported the above." >&2
  status=1
fi
exit $status
