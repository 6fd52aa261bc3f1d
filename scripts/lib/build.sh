# Sourced by the scripts in scripts/: the checkout's root, and a build that stays quiet while it works
# and shows the compiler's errors when it fails. The scripts do not change folder, so the paths a user
# passes through them mean what they mean in the folder the command was run from.

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)

# build WHO PRESET TARGET...: configures and builds the targets of a CMake preset.
build() {
    local who=$1 preset=$2
    shift 2
    local log="$root/build/$preset.log"
    mkdir -p "$root/build"
    # Said only when there is something to wait for: a build that finds nothing to do says so.
    (cd "$root" && cmake --preset "$preset" && cmake --build --preset "$preset" --target "$@") >"$log" 2>&1 &
    local pid=$! announced=0 code=0
    for _ in $(seq 20); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$pid" 2>/dev/null; then
        echo "$who: building the $preset build (${*}); the first build takes a minute" >&2
        announced=1
    fi
    wait "$pid" || code=$?
    if [ "$code" -eq 0 ] && [ "$announced" -eq 0 ]; then
        if grep -qE '^\[[0-9]+/[0-9]+\] (Building|Linking) ' "$log"; then
            echo "$who: the $preset build is rebuilt" >&2
        else
            echo "$who: the $preset build is up to date" >&2
        fi
    fi
    if [ "$code" -ne 0 ]; then
        # From the first failure on, without the progress lines of the units that built fine.
        local first
        first=$(grep -n -m1 -E '^(FAILED:|CMake Error)' "$log" | cut -d: -f1)
        if [ -n "$first" ]; then
            tail -n "+$first" "$log" | grep -v -E '^\[[0-9]+/[0-9]+\] ' >&2
        else
            tail -n 40 "$log" >&2
        fi
        echo "$who: the $preset build failed; its whole output is in $log" >&2
        exit 1
    fi
}
