# Sourced by the script tests: reports a failure or one case of a table and counts the
# failures.
failures=0
# fail TEXT...: "FAIL:" with the text, counted.
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}
# report_case NAME PROBLEMS STDERR_FILE: "ok" when PROBLEMS is empty, else "FAIL" with
# the problems and the script's standard error.
report_case() {
    if [ -n "$2" ]; then
        echo "FAIL $1:$2"
        sed 's/^/    stderr: /' "$3"
        failures=$((failures + 1))
    else
        echo "ok   $1"
    fi
}
