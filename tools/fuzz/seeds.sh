# The seeds of the fuzz targets, sourced by tools/fuzz_readers.sh, which sets `root` (the
# sources), `bin` (the build's programs and installed data), `work_root` (a folder per target,
# its corpus in corpus/), `runner` (the command words that run a target) and `max_len_of` (each
# target's longest input).
# The fixed seeds are files, tools/fuzz/seeds/<target>/ (its README.md says what each is),
# copied into the corpus first. Here are the seeds made at run time: seed_<target> writes those
# made from the phone's pages or by the target's own writer, installed_seeds_<target> adds files
# the phone installs; a target with neither seed files nor seed_<target> writes its own when
# PHONE_FUZZ_SEEDS names a folder.

# The files the phone installs are seeds too: target, the byte that opens the target's input
# before the file (empty when the file is the whole input), installed files.
installed=$bin/install_data
seed_installed() {
  local target=$1 opening=$2
  shift 2
  for file in "$@"; do
    { printf "$opening"; cat "$installed/$file"; } > "$work_root/$target/corpus/installed_$(basename "$file")"
  done
}

# Pages of the kind the browser opens: the phone's own (data/Web) and those of tools/fuzz/pages,
# named by folder and file ("konto_index", "pages_forum"); a few also repeated into a long page
# ("pages_news_long"). "target openings closing room [page ...]" writes each page named (every
# one when none is) in at most `room` bytes (the target's longest input when empty), with the
# next opening byte in turn before it and the closing after it. A seed longer than needed costs
# its time at every run under the emulator: the targets that walk a whole page take up to a
# second a page there, so they start from a few short pages (the whole pages, the archive of over
# 1 MB among them, once took all of a run's time to load).
pages=$root/tools/fuzz/pages
web=$root/data/Web

# The installed default map in the defaults folder, alone and under a user copy of it.
seed_map_folder_scan() {
  local corpus=$work_root/map_folder_scan/corpus map=$installed/Defaults/Default\ Application.dtp
  { printf '\x01'; placed 1 "$map"; } > "$corpus/delivered"
  { printf '\x01'; placed 1 "$map"; placed 0 "$map"; } > "$corpus/user_copy"
}

seed_scheme_loading() {
  local corpus=$work_root/scheme_loading/corpus speech=$installed/Defaults/SYS00044.VS001
  { printf '\x00'; placed 1 "$speech"; } > "$corpus/system"
  { printf '\x01'; placed 1 "$installed/Defaults/SYS00044.VS002"; placed 0 "$speech"; } \
    > "$corpus/overlay"
  { printf '\x10'; placed 3 "$speech"; } > "$corpus/fallback"
  { printf '\x08'; placed 1 "$installed/Defaults/SYS00044.VB001"; } > "$corpus/braille"
  { printf '\x04'; placed 0 "$speech"; } > "$corpus/user"
}

seed_hotkey_loading() {
  local corpus=$work_root/hotkey_loading/corpus
  local hotkeys=$installed/Defaults/syv00044.hkA1 keyboard=$installed/Defaults/kbd00044.hkA
  { printf '\x00'; placed 1 "$hotkeys"; placed 3 "$keyboard"; } > "$corpus/defaults"
  { printf '\x00'; placed 1 "$hotkeys"; placed 0 "$hotkeys"; placed 3 "$keyboard"; } \
    > "$corpus/user_copy"
  { printf '\x21'; placed 5 "$hotkeys"; placed 13 "$keyboard"; } > "$corpus/fallback"
}

seed_settings_loading() {
  local corpus=$work_root/settings_loading/corpus defaults=$installed/Defaults
  { printf '\x00'; placed 1 "$defaults/system.ucp"; placed 2 "$defaults/menu.ucp"; } \
    > "$corpus/installed"
  { printf '\x01'; placed 1 "$defaults/system.ucp"; placed 2 "$defaults/menu.ucp"; } \
    > "$corpus/maintenance"
  { printf '\x00'; placed 0 "$defaults/system.ucp"; } > "$corpus/system_as_controls"
}

# A map written by the library's writer.
seed_map_files() {
  MAP_FILE_FUZZ_SEED="$work_root/map_files/corpus/written" "${runner[@]}" "$bin/map_files_fuzz" \
    -runs=0 >/dev/null 2>&1 || true
}

seed_html_documents() {
  seed_html_documents_pages
}

seed_page_model() {
  seed_page_model_pages
}

large_page() {  # the page with its body repeated, each copy numbered
  local page=$1 copies=$2
  sed -n '1,/<body\|<BODY/p' "$page"
  for copy in $(seq "$copies"); do
    sed -n '/<body\|<BODY/,/<\/body>\|<\/BODY>/p' "$page" | sed '1d;$d' | sed "s/<p>/<p>$copy. /g; s/<P>/<P>$copy. /g"
  done
  echo '</body></html>'
}

# Copies enough for `most` bytes of body, at least 2.
copies_for_large() {
  local body
  body=$(sed -n '/<body\|<BODY/,/<\/body>\|<\/BODY>/p' "$1" | wc -c)
  echo $(( body > 0 ? $2 / body + 2 : 2 ))
}

# The page in at most `most` bytes: when longer, the whole lines that fit and the closing tags.
cut_page() {
  local page=$1 most=$2 closing='</body></html>'
  if [ "$(stat -c %s "$page")" -le "$most" ]; then
    cat "$page"
  else
    head -c $(( most - ${#closing} - 1 )) "$page" | sed '$d'
    echo "$closing"
  fi
}

wanted() { local name=$1; shift; [ $# -eq 0 ] || [[ " $* " == *" $name "* ]]; }

# The pages named (every page when none is) in the folder, each in at most `most` bytes.
page_files() {
  local large=$1 most=$2 page name
  shift 2
  mkdir -p "$large"
  for page in "$pages"/*.html "$web"/*/*.html; do
    name=$(basename "$(dirname "$page")")_$(basename "$page" .html)
    if wanted "$name" "$@"; then cut_page "$page" "$most" > "$large/$name.html"; fi
    case $name in
      pages_news | pages_forum | pages_shop | quotidien_index | zeitung_index | nihon_index)
        if wanted "${name}_long" "$@"; then
          large_page "$page" "$(copies_for_large "$page" "$most")" > "$large/whole.html"
          cut_page "$large/whole.html" "$most" > "$large/${name}_long.html"
          rm "$large/whole.html"
        fi ;;
    esac
  done
}

seed_pages() {
  local target=$1 closing=$3 room=${4:-${max_len_of[$1]}} openings page name opening turn=0
  local corpus=$work_root/$1/corpus large=$work_root/$1/pages
  read -ra openings <<< "$2"
  shift 4
  # The page's room less the opening byte and the closing.
  page_files "$large" $(( room - 1 - $(printf "$closing" | wc -c) )) "$@"
  for page in "$large"/*.html; do
    name=$(basename "$page" .html)
    opening=${openings[turn++ % ${#openings[@]}]}
    { printf "$opening"; cat "$page"; printf "$closing"; } > "$corpus/${name}_$(printf "$opening" | od -An -tx1 | tr -d ' ')"
  done
}

# Forms, select boxes, hidden menus, tables, other scripts and the archive's long lists; the page
# handlers, at 48 requests a run, take a second a run, and start from four pages.
seed_page_model_pages() {
  seed_pages page_model '\x00 \x01 \x03' '' 4096 pages_forum fahrplan_index nastaveni_index \
    konto_index tagblatt_index xinwen_index liste_index
}

seed_html_documents_pages() {
  seed_pages html_documents '\x00 \x03' '' 4096 pages_news encyclo_index laden_index konto_index \
    novosti_index liste_index
}

# After the page (0xFF), requests as the reader makes them reading a page: code - 5, length,
# data. The find text is "e" in UTF-16.
page_reading='\xff'
for code in 0 4 11 12 2 2 2 4 13 14 15 16 17 22 23 24 25 26 28 32 45 4 49 4 55 59 60 4 43 44 47 48 19 20 \
            53 55 57 1 4 27 29 30 31 62 3 63 5 18 40 33 36 37 38 39 40; do
  page_reading+="\\x$(printf '%02x' "$code")\\x00"
done
page_reading+='\x3d\x02e\x00\x04\x00'
seed_page_handlers() {
  seed_pages page_handlers '\x00 \x01 \x05' "$page_reading" 4096 pages_compatible konto_index \
    nastaveni_index liste_index
}

# A scheme, one with an entity that names a file, and one cut short.
seed_xml_documents() {
  local scheme
  for scheme in "$root"/data/Windows/homescreen*.xml; do
    { printf '\x01'; cat "$scheme"; } > "$work_root/xml_documents/corpus/installed_$(basename "$scheme")"
  done
  seed_pages xml_documents '\x00 \x01' '' ''
}

# The installed schemes, one with a list of two programs, one with an empty list; events after
# each.
seed_home_plugin() {
  local corpus=$work_root/home_plugin/corpus windows=$root/data/Windows
  local two='\x02\x00\xff\xff\x00\x00\x00\x00\x00\x00\x5c\x00\x61\x00\x00\x00\xff\xff\x00\x00\x00\x00\x00\x00\x5c\x00\x62\x00\x2e\x00\x65\x00\x00\x00'
  { placed 0 "$windows/homescreen.xml"; printf '\x01\x22\x00'; printf "$two"
    printf '\x05\x01\x01\x02\x03\x00\x02\x0c\x05'; } > "$corpus/installed"
  { placed 0 "$windows/homescreen_kqx.xml"; printf '\x01\x00\x00\x04\x05\x02\x03'; } > "$corpus/kqx_empty"
}

# The package's description and the registry files that lay out the start-up list.
seed_device_lists() {
  local corpus=$work_root/device_lists/corpus
  { printf '\x00'; cat "$root/data/package/package.txt"; } > "$corpus/package"
  { printf '\x01'; cat "$root/data/registry.txt"; } > "$corpus/registry"
  { printf '\x01'; cat "$root/data/package/registry.txt"; } > "$corpus/package_registry"
  { printf '\x01'; cat "$root/data/package/setup_registry.txt"; } > "$corpus/setup_registry"
}

# The phone's registry and what the package's setup writes, each followed by the install's
# steps (the reader's libraries into every process, its start-up entry, the messaging value)
# and the uninstall's.
seed_setup_registry() {
  local corpus=$work_root/setup_registry/corpus
  local inject='\x00\x2a\\\x00W\x00i\x00n\x00d\x00o\x00w\x00s\x00\\\x00q\x00v\x00l\x00_\x00t\x00h\x00r\x00d\x00.\x00d\x00l\x00l\x00'
  local launcher='\\\x00W\x00i\x00n\x00d\x00o\x00w\x00s\x00\\\x00S\x00t\x00a\x00r\x00t\x00u\x00p\x00S\x00a\x00y\x00r\x00o\x00.\x00e\x00x\x00e\x00'
  local install="\\xff${inject}\\x02\\x32${launcher}\\x04\\x00\\x10\\x04a\\x00b\\x00"
  local uninstall="\\x01\\x2a${inject:8}\\x03\\x32${launcher}\\x05\\x00"
  for file in "$root/data/registry.txt" "$root/data/package/setup_registry.txt"; do
    { cat "$file"; printf "$install$uninstall"; } > "$corpus/$(basename "$(dirname "$file")")_$(basename "$file" .txt)"
  done
}

# A file as tools/fuzz/placed_files.h reads it: the placement byte, the 16-bit length, the bytes.
placed() {
  local size
  size=$(stat -c %s "$2")
  printf "$(printf '\\x%02x\\x%02x\\x%02x' "$1" $((size & 255)) $((size >> 8)))"
  cat "$2"
}

installed_seeds_settings_files() {
  seed_installed settings_files '' Defaults/system.ucp Defaults/menu.ucp Defaults/SYS00044.VS001 \
    Defaults/SYS00044.VB001 "Defaults/Default Application.dtp"
}

installed_seeds_ucp_files() { seed_installed ucp_files '\x00' Defaults/system.ucp
                              seed_installed ucp_files '\x02' Defaults/menu.ucp; }
installed_seeds_verbosity_files() { seed_installed verbosity_files '\x00' Defaults/SYS00044.VS001
                                    seed_installed verbosity_files '\x01' Defaults/SYS00044.VB001; }
installed_seeds_hotkey_files() {
  seed_installed hotkey_files '\x00' Defaults/syv00044.hkA1 Defaults/kbd00044.hkA
}

installed_seeds_char_tables() { seed_installed char_tables '\x00' Language/Chr00044.udt; }

installed_seeds_prompt_files() { seed_installed prompt_files '' Language/PRO00044.INI; }

installed_seeds_ini_profile() {
  seed_installed ini_profile '' Defaults/voices.ini Language/Chr00044.INI
}

installed_seeds_map_files() { seed_installed map_files '' "Defaults/Default Application.dtp"; }

# The phone's registry file.
seed_registry_text() {
  cp "$root/data/registry.txt" "$work_root/registry_text/corpus/installed"
}

# A valid table, written by the table writer inside the target.
seed_char_tables() {
  local work=$work_root/char_tables
  CHAR_TABLE_FUZZ_SEED="$work/corpus/written" "${runner[@]}" "$bin/char_tables_fuzz" -runs=0 \
    >/dev/null 2>&1 || true
}

# Files made by the writers inside the target.
seed_ucp_files() {
  local work=$work_root/ucp_files
  SETTINGS_FILE_FUZZ_SEEDS="$work/corpus" "${runner[@]}" "$bin/ucp_files_fuzz" -runs=0 \
    >/dev/null 2>&1 || true
}

# A map made by the writer inside the target.
seed_atl_files() {
  local work=$work_root/atl_files
  ATL_FILE_FUZZ_SEEDS="$work/corpus" "${runner[@]}" "$bin/atl_files_fuzz" -runs=0 \
    >/dev/null 2>&1 || true
}

# Each installed file under the name the import gives its kind, from the import folder.
seed_settings_import() {
  local corpus=$work_root/settings_import/corpus
  { printf '\x00\x00'; cat "$installed/Defaults/Default Application.dtp"; } > "$corpus/detection"
  { printf '\x03\x00'; cat "$installed/Defaults/system.ucp"; } > "$corpus/system"
  { printf '\x04\x00'; cat "$installed/Defaults/menu.ucp"; } > "$corpus/menu"
  { printf '\x05\x01'; cat "$installed/Defaults/SYS00044.VS001"; } > "$corpus/scheme"
  { printf '\x07\x00'; cat "$installed/Defaults/syv00044.hkA1"; } > "$corpus/hotkeys"
}

# Schemes made by the writer inside the target.
seed_verbosity_files() {
  local work=$work_root/verbosity_files
  VERBOSITY_FILE_FUZZ_SEEDS="$work/corpus" "${runner[@]}" "$bin/verbosity_files_fuzz" -runs=0 \
    >/dev/null 2>&1 || true
}
