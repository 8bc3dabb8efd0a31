# Sourced by ./play and ./check from the repository's root.

say() { printf '\033[1m==> %s\033[0m\n' "$*"; }

as_root() {
    if [ "$(id -u)" = 0 ]; then
        "$@"
    elif command -v sudo >/dev/null; then
        sudo "$@"
    else
        echo "Installing packages needs root, and there is no sudo: run this once as root, or install sudo." >&2
        return 1
    fi
}

listed_packages() { sed -e 's/#.*//' -e '/^\s*$/d' packages.txt; }

# Installs what packages.txt names and the machine lacks. Without apt it can only name the list.
install_packages() {
    if ! command -v dpkg-query >/dev/null || ! command -v apt-get >/dev/null; then
        local tool
        for tool in clang++-19 cmake ninja mold ccache pkg-config; do
            command -v "$tool" >/dev/null && continue
            echo "$tool is missing. Install your system's equivalents of these Debian packages:" >&2
            listed_packages | xargs | fold -sw 100 >&2
            exit 1
        done
        return
    fi

    local missing
    missing=$(comm -23 <(listed_packages | sort) \
        <(dpkg-query -W -f '${db:Status-Status} ${Package}\n' | sed -n 's/^installed //p' | sort -u) | xargs)
    [ -n "$missing" ] || return 0

    say "Installing $missing"
    as_root apt-get update -qq
    # shellcheck disable=SC2086
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $missing
}

# build PRESET [TARGET...]
build() {
    local preset=$1
    shift
    [ -f "build/$preset/build.ninja" ] || cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset" -j "${JOBS:-$(nproc)}" ${1:+--target "$@"}
}
