#!/usr/bin/env bash
# PIXSHOW.COM runs on a PC without a numeric coprocessor: its code holds no x87 instruction.
# The linked program is disassembled (its code section alone, so that no text or table is read
# as instructions) after checking that it is the very program the .COM was made from; a program
# made of coprocessor instructions shows that the check finds them.
#   no_coprocessor_code.sh <toolchain ON/OFF> <objdump> <objcopy> <PIXSHOW.elf> <PIXSHOW.COM> <COPROC.elf>
set -euo pipefail
toolchain=$1 objdump=$2 objcopy=$3 elf=$4 com=$5 fixture=$6

skip() {
    echo "SKIPPED: $*"
    exit 77
}
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

[ "$toolchain" = ON ] || skip "the compiler cannot build real-mode code (-m16), so there is no PIXSHOW.COM"
for tool in "$objdump" "$objcopy"; do
    [ -x "$tool" ] || skip "binutils objdump and objcopy are not installed"
done
for program in "$elf" "$com" "$fixture"; do
    [ -f "$program" ] || fail "$program was not built"
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$objcopy" -O binary "$elf" "$work/program.com"
cmp -s "$work/program.com" "$com" || fail "$elf is not the program $com was made from"

# coprocessor_instructions ELF: prints every x87 instruction of the code, one a line, and fails
# when the disassembly shows no instruction at all or bytes it cannot decode.
coprocessor_instructions() {
    "$objdump" -d -M i8086 -j .text "$1" >"$work/listing"
    awk -F '\t' '
        NF >= 3 {
            decoded++
            n = split($3, word, " ")
            for (i = 1; i <= n; i++) {  # prefixes stand before the mnemonic
                if (word[i] !~ /^(rep|repz|repe|repnz|repne|lock|data16|data32|addr16|addr32|cs|ds|es|fs|gs|ss)$/) break
            }
            if (word[i] == "(bad)") { bad = 1; print "cannot decode: " $0 }
            else if (word[i] ~ /^f/ || word[i] == "wait") print $0
        }
        END { if (decoded == 0 || bad) exit 1 }' "$work/listing"
}

found=$(coprocessor_instructions "$fixture") || fail "the disassembly of $fixture is unusable"
[ "$(grep -c . <<<"$found")" -eq 4 ] ||
    fail "the check finds not the 4 coprocessor instructions of $fixture but: $found"

found=$(coprocessor_instructions "$elf") || fail "the disassembly of $elf is unusable: $found"
[ -z "$found" ] || fail "PIXSHOW.COM holds coprocessor instructions:
$found"
echo "PIXSHOW.COM: $(awk -F '\t' 'NF >= 3' "$work/listing" | wc -l) instructions, none for the coprocessor"
