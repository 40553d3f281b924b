# Shared by the measurements under sway: sourced after xvfb.sh, not run.
# sway refuses to run as root: run as root, sway and everything inside it
# run as the user nobody.
as_user=""
if [ "$(id -u)" -eq 0 ]; then
    as_user="setpriv --reuid=$(id -u nobody) --regid=$(id -g nobody) --clear-groups --"
fi

# A program inside the session in folder $home, with nothing of ours in its
# environment; started in the background, $! is the program itself.
inside() {
    exec $as_user env -i HOME="$home" PATH=/usr/bin:/bin XDG_RUNTIME_DIR="$home/run" "$@" >/dev/null
}

# Starts sway, headless with its software renderer and one output of size
# $2, in folder $1 (everything in it then owned by the user that runs it);
# sets $home, $sway (the leader of sway's process group) and $socket, and
# adds sway to $pids.
start_sway() {
    home="$1"
    mkdir -p "$home/run"
    chmod 700 "$home/run"
    printf 'xwayland disable\noutput HEADLESS-1 resolution %s position 0 0 bg #336699 solid_color\n' "$2" \
        > "$home/sway.config"
    [ -n "$as_user" ] && chown -R nobody:nogroup "$home"
    inside WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 WLR_HEADLESS_OUTPUTS=1 \
        setsid sway --config "$home/sway.config" 2>"$home/sway.log" &
    sway=$!
    pids="$sway $pids"
    socket=""
    for _ in $(seq 200); do
        socket=$(cd "$home/run" && ls wayland-[0-9]* 2>/dev/null | grep -v '\.lock$' | head -n 1) || true
        [ -n "$socket" ] && break
        sleep 0.05
    done
    [ -n "$socket" ] || { echo "sway did not start" >&2; cat "$home/sway.log" >&2; exit 1; }
}

# make_work, with sway's process group (swaybg goes with it) killed at the
# end too, and a folder that the user inside may enter.
make_sway_work() {
    make_work
    sway=""
    trap '[ -n "$sway" ] && kill -- -"$sway" 2>/dev/null; finish_work' EXIT INT TERM
    chmod 755 "$work"
}
