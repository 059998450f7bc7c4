# shellcheck shell=bash
# The DOSBox configuration of the DOS tests and of the DOS speed measurement, sourced by both.
#
# dosbox_config CYCLES FOLDER COMMAND...: prints the configuration of a headless DOSBox that
# mounts FOLDER as C:, runs the DOS commands, one a line, and leaves. The emulated PC is a 386
# (DOSBox then treats the instructions of later processors as invalid) with a VGA, or with the
# display adapter DOSBOX_MACHINE names (DOSBox's machine: ega, cga, tandy, hercules, ...),
# running at CYCLES ("max": as fast as the host allows; "fixed N": N instructions per emulated
# millisecond); no sound.
dosbox_config() {
    local cycles=$1 folder=$2
    shift 2
    cat <<CONF
[sdl]
output=surface
[dosbox]
machine=${DOSBOX_MACHINE:-svga_s3}
memsize=16
[cpu]
core=normal
cputype=386
cycles=$cycles
[mixer]
nosound=true
[speaker]
pcspeaker=false
tandy=off
disney=false
[sblaster]
sbtype=none
[gus]
gus=false
[midi]
mpu401=none
[dos]
keyboardlayout=none
[autoexec]
mount c "$folder"
c:
CONF
    printf '%s\n' "$@" exit
}
