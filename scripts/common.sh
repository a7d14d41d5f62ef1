# Shared by ./run and ./run-tests: configure and build one tree.
#   bk_build DIR [cmake options...]      everything
#   BK_TARGET=name bk_build DIR [...]    one target and what it needs
bk_jobs() {
    local n
    n=$(nproc 2>/dev/null || echo 2)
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
    # shellcheck disable=SC2046
    cmake -S "$BK_ROOT" -B "$dir" -G Ninja $(bk_launcher) "$@" >/dev/null
    cmake --build "$dir" --parallel "$(bk_jobs)" ${BK_TARGET:+--target "$BK_TARGET"}
}
