# Shared by ./run and ./run-tests: configure and build one tree.
#   bk_build DIR [cmake options...]      everything
#   BK_TARGET=name bk_build DIR [...]    one target and what it needs
bk_jobs() {
    local n
    n=$(nproc 2>/dev/null || echo 2)
    echo "$n"
}

# Suites side by side: the ones that play the game in real time spend most of
# their wall time waiting on it, so on a small machine more suites than cores
# run at once.
bk_test_jobs() {
    local n
    n=$(bk_jobs)
    [ "$n" -lt 4 ] && n=4
    echo "$n"
}

# ccache, when present, keeps objects between builds and between checkouts of
# the project: paths below the checkout are hashed relative to it.
bk_launcher() {
    if command -v ccache >/dev/null 2>&1; then
        echo "-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache"
    fi
}

bk_build() {
    local dir=$1
    shift
    export CCACHE_BASEDIR="$BK_ROOT"
    export CCACHE_NOHASHDIR=1
    # The test trees reuse one precompiled header; ccache caches the objects
    # that include it only when told which of its checks to relax.
    export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
    # shellcheck disable=SC2046
    cmake -S "$BK_ROOT" -B "$dir" -G Ninja $(bk_launcher) "$@" >/dev/null
    cmake --build "$dir" --parallel "$(bk_jobs)" ${BK_TARGET:+--target "$BK_TARGET"}
}
