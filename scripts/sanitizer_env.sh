# Sourced by the sanitizer and fuzz scripts: how the sanitizers report.
# Leaks in the system libraries SDL loads for the window are not ours and
# are listed in sanitizer-leaks.supp; every other leak fails.
here=$(cd "$(dirname -- "${BASH_SOURCE[0]}")" && pwd)
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:strict_string_checks=1:detect_stack_use_after_return=1
export LSAN_OPTIONS=suppressions=$here/sanitizer-leaks.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# Libraries stay loaded until the process ends, so that a leak of theirs is
# named by its library (keep_libraries_loaded.c; scripts/sanitize.sh builds it).
keep_loaded=$here/../build-asan/keep_libraries_loaded.so
if [[ -f $keep_loaded ]]; then
  export LD_PRELOAD=$(cd "$(dirname -- "$keep_loaded")" && pwd)/keep_libraries_loaded.so${LD_PRELOAD:+:$LD_PRELOAD}
fi
unset keep_loaded
