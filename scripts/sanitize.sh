#!/usr/bin/env bash
# The sanitizer builds CI runs besides the normal one, without CUDA (the
# sanitizers cannot look into device code, and nvcc would double the build):
#   asan: the whole suite under AddressSanitizer, UBSan and leak checks;
#   tsan: the tests that drive the plug-in and the host library from several
#         threads at once, under ThreadSanitizer.
#
#   scripts/sanitize.sh [asan|tsan]...   (both by default)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
"$root/scripts/install-deps.sh"

# The threaded tests and what they load.
tsan_targets=(thread_stress_test instance_threads_e2e)
tsan_tests='^(ThreadStressTest|InstanceThreadsTest)\.'

run() {
    case "$1" in
    asan)
        cmake --preset asan >/dev/null
        cmake --build --preset asan --parallel "$(nproc)"
        ctest --preset asan --parallel "$(nproc)" --timeout 600
        ;;
    tsan)
        cmake --preset tsan >/dev/null
        cmake --build --preset tsan --parallel "$(nproc)" --target "${tsan_targets[@]}"
        ctest --preset tsan --timeout 600 -R "$tsan_tests"
        ;;
    *)
        echo "unknown sanitizer build '$1' (asan or tsan)" >&2
        exit 2
        ;;
    esac
}

builds=("$@")
((${#builds[@]})) || builds=(asan tsan)
for b in "${builds[@]}"; do
    echo "== $b"
    start=$SECONDS
    run "$b"
    echo "== $b done in $((SECONDS - start)) s"
done
