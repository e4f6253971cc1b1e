# Sourced by scripts/run.sh and its test: the data folder of `make run`, prepared by the installer's
# own code (linkcellar-tool install-data) from the pack's files. The first run makes it as a first
# installation does; every later run installs the new build over it as a newer version's setup
# would: the program, the manual and the uninstaller are replaced, the user's config.ini, pages and
# backups stay. Needs LC_NATIVE, the native build folder with lc-pack and linkcellar-tool.
LC_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

lc_prepare_run_folder() {  # FOLDER PROGRAM UNINSTALLER PROFILE
    local folder=$1 program=$2 uninstaller=$3 profile=$4 packed entry name status=0
    packed=$(mktemp -d)
    # The pack's entries under the names the installation gives them.
    for entry in 2:help.mht 3:config.ini 4:page01.ini 5:uninstall-linkcellar.exe; do
        name=${entry#*:}
        "$LC_NATIVE/lc-pack" extract --dir "$LC_ROOT/resources/pack" \
            --uninstaller "$uninstaller" --entry "${entry%%:*}" --out "$packed/$name" || status=1
    done
    [ "$status" = 0 ] && "$LC_NATIVE/linkcellar-tool" install-data "$folder" "$program" "$packed" "$profile" || status=1
    rm -rf "$packed"
    return "$status"
}
