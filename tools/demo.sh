#!/usr/bin/env bash
# The main job: builds the shipped files and runs setup.exe on the sample product under Wine.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="${BUILD_DIR:-$root/build}"

bash "$root/tools/configure.sh" "$build" >/dev/null
cmake --build "$build" -j"$(nproc)" --target setup setupenglish setupgerman demonotes uidriver_cli

# The distribution folder a maker ships: the program, its language modules and the product.
dist="$build/demo-dist"
rm -rf "$dist"
mkdir -p "$dist"
cp "$build"/dist/* "$dist"/
cp "$root/demo/setup.cfg" "$root/demo/advert.cfg" "$root/demo/LICENSE.TXT" "$dist"/
# The product's archive: its program and the files of demo/payload.
python3 - "$root/demo/payload" "$build/demo/notes.exe" "$dist/setup.fil" <<'PY'
import sys, zipfile, pathlib
src, program, target = pathlib.Path(sys.argv[1]), sys.argv[2], sys.argv[3]
with zipfile.ZipFile(target, "w", zipfile.ZIP_DEFLATED) as archive:
    archive.write(program, "notes.exe")
    for path in sorted(src.rglob("*")):
        if path.is_file():
            archive.write(path, path.relative_to(src).as_posix())
PY

# On the user's display when there is one, else on the build tree's own Xvfb.
[ -n "${DISPLAY:-}" ] && export ORLIX_USE_DISPLAY=1
log="$dist/demo.log"
cd "$dist"
"$build/winerun.sh" setup.exe "/LOGIT:$(echo "Z:$dist/demo.log" | tr / '\\')" && status=0 || status=$?
echo "setup.exe ended with exit code $status; its trace:"
cat "$log"
[ "$status" -eq 0 ] || exit "$status"

# Then the product goes again as the system's list of installed programs removes it: its uninstall
# command moves the program into a private temporary folder and runs the uninstall wizard from there.
echo "Uninstalling Demo Notes through Wine's list of installed programs"
"$build/winerun.sh" uninstaller --remove DemoNotes || status=$?
# The relocated copy outlives the process the list started: wait until its windows are closed.
driver() { "$build/winerun.sh" "$build/tools/uidriver.exe" "$@"; }
while window=$(driver wait - "#32770" 10000); do
  driver waitclosed "$window" 86400000 || true
done
echo "Left of Demo Notes in Wine's list of installed programs:"
"$build/winerun.sh" uninstaller --list | grep "Demo Notes" || echo "(nothing)"
exit "$status"
