# Sourced by the scripts that run the sanitizer build: every report ends the process with
# a failure, leaks included; the suppressions list reports that are not Zelvo's faults.
_zelvo_scripts="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
export ASAN_OPTIONS="suppressions='$_zelvo_scripts/asan-suppressions.txt':detect_leaks=1:abort_on_error=0:halt_on_error=1:strict_string_checks=1:detect_stack_use_after_return=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export LSAN_OPTIONS="suppressions='$_zelvo_scripts/lsan-suppressions.txt'${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
unset _zelvo_scripts
