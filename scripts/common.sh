# Shared by ./run and ./run-tests: configure and build one tree.
#   bk_build DIR [cmake options...]      everything
#   BK_TARGET=name bk_build DIR [...]    one target and what it needs
bk_jobs() {
    local n
    n=$(nproc 2>/dev/null || echo 2)
    echo "$n"
}

bk_build() {
    local dir=$1
    shift
    cmake -S "$BK_ROOT" -B "$dir" -G Ninja "$@" >/dev/null
    cmake --build "$dir" --parallel "$(bk_jobs)" ${BK_TARGET:+--target "$BK_TARGET"}
}
