#!/usr/bin/env bash
# scripts/run-folder twice over a small program folder: the second run refreshes the program, the
# library and the database, and keeps a recording, a recipe and the edited settings.
set -euo pipefail
script="$1"
scratch="$2"
rm -rf "$scratch"
bin="$scratch/bin"
run="$scratch/run"
mkdir -p "$bin/RoruZiza/Devices" "$bin/RoruZiza/Language"
printf '#!/bin/sh\necho v1\n' >"$bin/Kovalin" && chmod +x "$bin/Kovalin"
echo lib1 >"$bin/libWavrel.so"
echo db1 >"$bin/RoruZiza/Devices/KV620R.mdb"
printf '[SerialPort]\r\nBaud=57600\r\n' >"$bin/RoruZiza/config.ini"
echo zh1 >"$bin/RoruZiza/Language/CHS.ini"

"$script" "$bin" "$run"
[ "$("$run/Kovalin")" = v1 ]
# What the first run leaves: a recording, a recipe and changed settings.
mkdir -p "$run/WaveFiles"
echo samples >"$run/WaveFiles/2024_1209_14-05-07.rscope"
echo "P0001 1" >"$run/recipe.txt"
printf '[SerialPort]\r\nBaud=115200\r\n' >"$run/RoruZiza/config.ini"

# A new build.
printf '#!/bin/sh\necho v2\n' >"$bin/Kovalin"
echo lib2 >"$bin/libWavrel.so"
echo db2 >"$bin/RoruZiza/Devices/KV620R.mdb"
echo new >"$bin/RoruZiza/Devices/KV810R.mdb"
"$script" "$bin" "$run"

fail() { echo "FAIL: $*" >&2; exit 1; }
[ "$("$run/Kovalin")" = v2 ] || fail "the program was not refreshed"
[ "$(cat "$run/libWavrel.so")" = lib2 ] || fail "the library was not refreshed"
[ "$(cat "$run/RoruZiza/Devices/KV620R.mdb")" = db2 ] || fail "the database was not refreshed"
[ -e "$run/RoruZiza/Devices/KV810R.mdb" ] || fail "a new database was not copied"
[ "$(cat "$run/WaveFiles/2024_1209_14-05-07.rscope")" = samples ] || fail "the recording is gone"
[ -e "$run/recipe.txt" ] || fail "the recipe is gone"
grep -q 'Baud=115200' "$run/RoruZiza/config.ini" || fail "the settings of the last run are gone"
[ "$(cat "$run/RoruZiza/Language/CHS.ini")" = zh1 ] || fail "a language file was lost"
echo "run folder kept the user's files"
