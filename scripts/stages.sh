# Sourced by the user-facing scripts: runs each stage of a job with its output
# going to one log, prints one line per stage, and on failure the log's tail.
#
#   stages_begin LOG
#   stage "What it does" COMMAND [ARGS...]

stages_begin() {
    stages_log="$1"
    mkdir -p "$(dirname "$stages_log")"
    : >"$stages_log"
}

stage() {
    local title="$1"
    shift
    local started=$SECONDS
    printf '%s ... ' "$title"
    if "$@" >>"$stages_log" 2>&1; then
        printf 'done (%d s)\n' $((SECONDS - started))
    else
        printf 'FAILED\n\nThe last lines of %s:\n' "$stages_log"
        tail -n 40 "$stages_log"
        exit 1
    fi
}

# Prints the warnings the log holds about files in the given folders of ROOT
# (the user's own effects), not those of the framework or its tests. Compilers
# name files by absolute path or relative to the build folder.
stages_own_warnings() {
    local root="$1" folder
    shift
    for folder in "$@"; do
        grep -E "(^|\.\./|${root}/)${folder}/[^: ]+:[0-9]+(:[0-9]+)?: warning:" "$stages_log" |
            sort -u || true
    done
}
