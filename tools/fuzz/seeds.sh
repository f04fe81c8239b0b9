# The seeds of the fuzz targets, sourced by tools/fuzz_readers.sh, which sets `root` (the
# sources), `bin` (the build's programs and installed data), `work_root` (a folder per target,
# its corpus in corpus/), `runner` (the command words that run a target) and `max_len_of` (each
# target's longest input).
# seed_<target> writes that target's seeds, installed_seeds_<target> adds files the phone
# installs; a target with no seed_<target> writes its own when PHONE_FUZZ_SEEDS names a folder.

# Seeds of the targets whose seeds are text or a few bytes; the others write their own.
seed() { printf "$3" > "$work_root/$1/corpus/$2"; }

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

# An attach, a detach of it, a forged list head and a walk over it, a configuration request.
seed_server_requests() {
  seed server_requests attach '\x01\x02\x00\x00\x00\x00'
  seed server_requests forged '\x01\x00\x00\x3c\x04\x01\x00\x00\x00\x00\x04\x05\x06\x00'
  seed server_requests config '\x03\x05\x01\x00\x00\x00\x03\x02\x00\x00\x00\x00'
}

# A window tree with texts and regions; a copy with solids, pieces of one image, a caret, two
# styles and characters; a font name.
seed_structure_stream() {
  local window='\x00\x00\x04A\x00b\x00c\x00d\x00\x02O\x00K\x00\x00\x00\x20\x10'
  seed structure_stream windows "\x40\x40${window}${window}\x01\x00\x00\x00\x08\x08\x01\x05\x02\x10\x10"
  seed structure_stream model '\x20\x18\x02\x00\x00\x10\x10\x00\xff\x00\x00\x03\x01\x01\x08\x08\x01\x03\x09\x01\x10\x10\x01\x06\x02\x02\x03\x0c\x55\x00\x00\x00\x00\x01'
  seed structure_stream text '\x20\x18\x07\x00\x05P\x00h\x00o\x00n\x00e\x00\x04\x00\x00\x09\x0c\x0a\x00\x00\x00\x00\x05\x02\x04\x08a\x00\x00\x05\x02\x0c\x08b\x00\x00'
}

# The installed default map in the defaults folder, alone and under a user copy of it.
seed_map_folder_scan() {
  local corpus=$work_root/map_folder_scan/corpus map=$installed/Defaults/Default\ Application.dtp
  { printf '\x01'; placed 1 "$map"; } > "$corpus/delivered"
  { printf '\x01'; placed 1 "$map"; placed 0 "$map"; } > "$corpus/user_copy"
  seed map_folder_scan empty '\x00'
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
  # Layout C set 3 has no default keys: nothing applies, and the older file (old set 2, one
  # binding) is converted.
  seed hotkey_loading older '\xa2\x06\x1a\x00UCP!\x28\x00\xdd\x04\x04\x02\x00\x00\x00\xd7\x06\x08\x51\x03\x00\x00\x80\x6d\x00\x00\x00\x00'
}

seed_settings_loading() {
  local corpus=$work_root/settings_loading/corpus defaults=$installed/Defaults
  { printf '\x00'; placed 1 "$defaults/system.ucp"; placed 2 "$defaults/menu.ucp"; } \
    > "$corpus/installed"
  { printf '\x01'; placed 1 "$defaults/system.ucp"; placed 2 "$defaults/menu.ucp"; } \
    > "$corpus/maintenance"
  { printf '\x00'; placed 0 "$defaults/system.ucp"; } > "$corpus/system_as_controls"
}

# A map written by the library's writer, and two small hand-made ones.
seed_map_files() {
  seed map_files bare 'ATL!\xbb\x06\x04\x02\x00\x00\x00\x2b\x00\x00\x00'
  seed map_files filter 'ATL!\xbb\x06\x04\x02\x00\x00\x00\x2b\x00\x35\x07\x04\x0a\x00\x00\x00\x0f\x00\xfb\x04\x04\x04\x00\x00\x00\xfe\x04\xc0\x02\x00\x41\x00\x9f\x06\xc4\x05\x00\x01\x02\x03\x04\x05\x00\x00\x11\x00\x1e\x00\x52\x06\x04\x09\x00\x00\x00\x00\x00\x00\x00\x00\x00'
  seed map_files graphic 'ATL!\x27\x00\x4e\x04\x04\x24\x00\x00\x00\x1d\x00\x60\x06\x04\x01\x00\x00\x00\x00\x00\x00\x00\x01'
  MAP_FILE_FUZZ_SEED="$work_root/map_files/corpus/written" "${runner[@]}" "$bin/map_files_fuzz" \
    -runs=0 >/dev/null 2>&1 || true
}

# A user file with a binding and the custom modifier (dump on), an older record, and a
# keyboard file whose key-name block is short.
seed_hotkey_files() {
  seed hotkey_files user '\x02UCP!\x28\x00\xdd\x04\x04\xff\xff\x00\x00\xd7\x06\x08\x51\x03\x00\x00\x80\x6d\x00\x00\x4b\x07\x01\x3a\x00\x00'
  seed hotkey_files old '\x01UCP!\x28\x00\xaa\x04\x08\x51\x03\x00\x00\x90\x07\x00\x00\x00\x00'
  seed hotkey_files keyboard '\x00UCP!\x38\x00\x39\x0a\xc4\x04\x00abcd\x00\x00'
}

seed_html_documents() {
  seed html_documents page '\x00<html><head><title>T</title></head><body><p id=a>x <b>bold</b> &amp; &nbsp;</p><ul><li>one<li>two</ul><table><tr><td>c</td></tr></table><form><input type=checkbox checked><input type=radio name=g><select size=2><option>o</select><textarea>a\nb</textarea></form><a href=\"/x\">l</a><!-- c --><div style=\"position:absolute;left:-500px;color:red\">d</div><iframe src=f.htm></iframe></body></html>'
  seed html_documents compact '\x03<body><ol start=3><li>a<li>b</ol><img src=i.png alt=\"\" width=9><pre>  p\n q</pre><script>if (a<b) x();</script></body>'
  seed_html_documents_pages
}

seed_page_model() {
  seed page_model page '\x00<html><head><title>T</title></head><body>loose<p>x <b>bold</b> &amp;nbsp; \x22q\x22</p><ul><li>one<li>two <i>i</i></ul><a name=a href=\"/x\" target=t>l</a><img src=i.png alt=\"\"><img src=j.png alt=J><form><input type=hidden><input type=text><input type=password><input type=checkbox><select size=3><option>o</select><textarea>a\nb</textarea></form><div style=\"position:absolute;left:-50px;top:2px\">off<span>on</span></div><!-- c --><iframe src=f.htm></iframe></body></html>'
  seed page_model compact '\x01<body>t<p style=\"font-size:9pt;font-weight:bold;color:#102030\">s<b>b</b>e</p><input type=text><input type=password><select></select><br>after<script>if (a<b) x();</script></body>'
  seed page_model unreadable_types '\x07<body><ul><li>a<li><input type=text></ul></body>'
  seed_page_model_pages
}

# A status request, a registration with its window, and a reply of two chunks.
seed_page_channel() {
  local corpus=$work_root/page_channel/corpus
  seed page_channel status '\x02\x00\x01\x00\x00\x01\x00\x00\x00\x00\x00\x00\x00\x1a\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00'
  seed page_channel register '\x02\x00\x01\x00\x00\x01\x00\x00\x00\x00\x00\x00\x00\x0b\x00\x00\x00\x04\x00\x00\x00\x04\x00\x00\x00\x34\x12\x00\x00'
  { printf '\x01\x00\x01\x00\x00\x00\x00\x00\x00\x03\x00\x00\x00\x09\x00\x00\x00\xe9\x03\x00\x00\xe8\x03\x00\x00'
    head -c 1000 /dev/zero | tr '\0' 'a'
    printf '\x00\x01\x00\x00\x01\x00\x00\x00\x03\x00\x00\x00\x09\x00\x00\x00\xe9\x03\x00\x00\x01\x00\x00\x00z'
  } > "$corpus/two_chunks"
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
  seed xml_documents scheme '\x01<?xml version="1.0"?>\n<homescreen><plugin clsid="{79EFB752-CB70-446D-B317-499723482B3D}" name="startmru" height="36"/></homescreen>'
  seed xml_documents entity '\x00<!DOCTYPE r [<!ENTITY e SYSTEM "file:///etc/hostname">]><r><plugin name="&e;">&e;</plugin></r>'
  seed xml_documents cut '\x00<homescreen><plugin name="a'
  local scheme
  for scheme in "$root"/data/Windows/homescreen*.xml; do
    { printf '\x01'; cat "$scheme"; } > "$work_root/xml_documents/corpus/installed_$(basename "$scheme")"
  done
  seed_pages xml_documents '\x00 \x01' '' ''
}

# Two programs in the list, one entry without a path; a kept name with its handle; a length too large.
seed_start_mru() {
  seed start_mru list '\x00\x03\x00\xff\xff\x00\x00\x00\x00\x00\x00\x5c\x00\x61\x00\x00\x00\xff\xff\x00\x00\x00\x00\x00\x00\x00\x00\xff\xff\x00\x00\x00\x00\x00\x00\x62\x00'
  seed start_mru state '\x01\x04\x00\x00\x00\x61\x00\x00\x00\x07\x00\x00\x00'
  seed start_mru huge '\x01\x00\x00\x00\x80\x61\x00'
}

# The installed schemes with a list of two programs, an empty list and one with a path of no
# backslash, and a scheme whose plug-in has a long name and a small height; events after each.
seed_home_plugin() {
  local corpus=$work_root/home_plugin/corpus windows=$root/data/Windows
  local two='\x02\x00\xff\xff\x00\x00\x00\x00\x00\x00\x5c\x00\x61\x00\x00\x00\xff\xff\x00\x00\x00\x00\x00\x00\x5c\x00\x62\x00\x2e\x00\x65\x00\x00\x00'
  { placed 0 "$windows/homescreen.xml"; printf '\x01\x22\x00'; printf "$two"
    printf '\x05\x01\x01\x02\x03\x00\x02\x0c\x05'; } > "$corpus/installed"
  { placed 0 "$windows/homescreen_kqx.xml"; printf '\x01\x00\x00\x04\x05\x02\x03'; } > "$corpus/kqx_empty"
  local scheme="<homescreen><plugin name=\"startmru\" height=\"20\"/><plugin name=\"$(printf 'n%.0s' $(seq 600))\"/><plugin/></homescreen>"
  { printf '\x00'; printf "$(printf '\\x%02x\\x%02x' $(( ${#scheme} & 255 )) $(( ${#scheme} >> 8 )))"
    printf '%s' "$scheme"; printf '\x01\x0a\x00\x01\x00\xff\xff\x00\x00\x00\x00\x00\x00'
    printf '\x04\x05\x01\x01\x02\x00\x00\x02'; } > "$corpus/small_long_names"
}

# Targets of the phone's programs as the start-up folder and the shell hold them: plain,
# quoted with arguments, beyond ASCII, into a small buffer and one whose length runs past it.
seed_shortcut_files() {
  seed shortcut_files plain '\xff22#\\Windows\\StartupSayro.exe'
  seed shortcut_files quoted '\xff37#"\\Program Files\\Pellor\\Sayro.exe" -q'
  seed shortcut_files accented '\xff16#\\Windows\\\xe9t\xe9.exe'
  seed shortcut_files small '\x0822#\\Windows\\StartupSayro.exe'
  seed shortcut_files long_length '\xff99#\\Windows\\a.exe'
}

# The package's description and the registry files that lay out the start-up list.
seed_device_lists() {
  local corpus=$work_root/device_lists/corpus
  { printf '\x00'; cat "$root/data/package/package.txt"; } > "$corpus/package"
  { printf '\x01'; cat "$root/data/registry.txt"; } > "$corpus/registry"
  { printf '\x01'; cat "$root/data/package/registry.txt"; } > "$corpus/package_registry"
  { printf '\x01'; cat "$root/data/package/setup_registry.txt"; } > "$corpus/setup_registry"
  seed device_lists depends '\x01[HKEY_LOCAL_MACHINE\\Init]\n"Launch30"="gwes.exe"\n"Launch5"=expand_sz:"a.exe"\n"Depend5"=hex:1e,00,32\n"Depend99"=hex:05,00\n"Launch123456"="x"\n"launch7"=dword:1\n'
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
  seed setup_registry other_type '[HKEY_LOCAL_MACHINE\\System\\Kernel]\n"InjectDLL"=dword:5\n[HKEY_LOCAL_MACHINE\\Init]\n"Launch50"="home.exe"\n"Launch90"="\\\\Windows\\\\StartupSayro.exe"\n\xff\x00\x04a\x00b\x00\x02\x04x\x00\x00\x00\x03\x00'
}

# The setup's file, one in UTF-16, a quoted path and a line far longer than a read.
seed_startup_settings() {
  seed startup_settings setup '[STARTUP]\r\npath=\\Program Files\\Pellor\\Sayro\\Sayro.exe\r\n'
  seed startup_settings wide '\xff\xfe[\x00S\x00T\x00A\x00R\x00T\x00U\x00P\x00]\x00\n\x00p\x00a\x00t\x00h\x00=\x00a\x00\n\x00'
  seed startup_settings quoted '[startup]\ncmd_line=-q\npath="a b"\n[NEXT]\npath=c\n'
  seed startup_settings long "[STARTUP]\npath=$(printf 'x%.0s' $(seq 1 1200))\n"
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

seed_settings_files() {
  seed settings_files empty 'UCP!'
  seed settings_files record 'UCP!\x2d\x00\x82\x05\x04\x01\x00\x00\x00\x01\x05\xc0\x04\x00a\x00b\x00\x03\x05\xc3\x00\x00'
  seed settings_files strings 'ATL!\x02\x00\x03\x05\xc1\x02\x00hi\x04\x05\xc5\x04\x00\x00\x00\x01\x00\x06\x05\xc4\x03\x00\x01\x02\x03\x00\x00'
  seed settings_files nested 'VRB!\x32\x00\x84\x03\x01\x00\x02\x00\xe5\x07\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00'
  seed settings_files tolerance 'UCP!\x2c\x00\x21\x07\x02\x34\x12\xe5\x07\x04\x78\x56\x34\x12\xcf\x07\xd0\x01\x00\x09\x00\x00'
}

seed_registry_text() {
  cp "$root/data/registry.txt" "$work_root/registry_text/corpus/installed"
  seed registry_text types '[HKEY_LOCAL_MACHINE\\Software\\Quorvel]\n"S"="a \\"b\\" \\\\c \\u0001"\n"D"=dword:0000001f\n"B"=hex:01,02,ff\n"M"=multi_sz:"one","two"\n"E"=expand_sz:"%%x%%"\n"N"=hex(7):00,00\n@="default"\n'
  seed registry_text names '[HKEY_CURRENT_USER\\"quoted name"\\Ünï]\n; comment\n\n[HKEY_CLASSES_ROOT\\a\\b\\c\\d\\e\\f\\g\\h\\i\\j\\k\\l\\m\\n\\o\\p]\n'
}

seed_ini_profile() {
  seed ini_profile plain '[Speech]\r\nRate=50\r\nVoice="Anna"\r\n\r\n[Keys]\r\n; comment\r\nHome=36\r\n'
  seed ini_profile utf16 '\xff\xfe[\x00S\x00]\x00\r\x00\n\x00k\x00=\x00v\x00\r\x00\n\x00'
  seed ini_profile unended '[A]\nkey=1\n[B]\nother=x'
}

seed_prompt_files() {
  seed prompt_files plain 'SYSTEM_BATTERY_PERCENT = Battery\r\nSYSTEM_SIGNAL_STRENGTH =A=first=S=second=B=third\n; comment = x\r\nAREA_TYPE = stem\r\n'
  seed prompt_files markup 'SYSTEM_BATTERY_PERCENT = \x22 quoted [beep] !PAUSE! (auto) \x22\r\nSYSTEM_VOLUME_PERCENT = \x83\x5b\x83\x5c\r\n'
  seed prompt_files utf16 '\xff\xfeS\x00Y\x00S\x00T\x00E\x00M\x00_\x00B\x00A\x00T\x00T\x00E\x00R\x00Y\x00_\x00P\x00E\x00R\x00C\x00E\x00N\x00T\x00 \x00=\x00 \x00G\x00r\x00\xfc\x00[\x00b\x00e\x00e\x00p\x00]\x00\r\x00\n\x00'
}

seed_prompt_markup() {
  seed prompt_markup elements '!PAUSE! word\\! [beep] (auto) !B1234! !LTR! [day_of_week]'
  seed prompt_markup wide '!\x00P\x00A\x00U\x00S\x00E\x00!\x00 \x00[\x00b\x00e\x00e\x00p\x00]\x00\x07\xe0'
  seed prompt_markup double_byte '\x83\x5b\x83\x5c!PRODUCTNAME!'
}

seed_unit_window() {
  seed unit_window append '\x00\x00\x00\x00\x00\x00\x02\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x10\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x01\x00\x01\x00H\x00i\x00\x00\x00'
  seed unit_window index '\x00\x00\x00\x00\x00\x00\x04\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00'
  seed unit_window strip '\x06\x00\x00\x00\x00\x00\x1d\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x01\x00\x00\x00\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00'
  seed unit_window forged '\x00\x01\x05\x00\x00\x00\x03\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00'
}

# A valid table, written by the table writer inside the target, besides two small inputs.
# Requests with the link's magic ("QVML"): a version request, a listing with contents and a
# transfer, their path fields padded to 520 bytes.
# Each opens with the four bytes that seed the receives' piece sizes. The last is the store
# whose folder part of 258 characters once ran its temporary path over the fields after it.
seed_remote_requests() {
  local corpus=$work_root/remote_requests/corpus
  local split='\x2a\x00\x00\x00'
  local settings='\\\x00S\x00e\x00t\x00t\x00i\x00n\x00g\x00s\x00\\\x00'
  seed remote_requests version "${split}QVML\x01\x00\x00\x00QVML\x00\x00\x00\x00"
  { printf "${split}QVML\x05\x00\x00\x00"; printf "$settings*\x00"; head -c 496 /dev/zero; } \
    > "$corpus/listing"
  { printf "${split}QVML\x06\x00\x00\x00\x00\x00\x00\x00"; printf "${settings}b\x00"
    head -c 496 /dev/zero; head -c 24 /dev/zero
    printf '\x20\x00\x00\x00\x05\x00\x00\x00\x02\x00\x00\x00\x00\x00\x00\x00hello'
  } > "$corpus/transfer"
  { printf "${split}QVML\x06\x00\x00\x00\x00\x00\x00\x00"; printf "$settings"
    for _ in $(seq 248); do printf '\\\x00'; done
    printf 'x\x00\x00\x00'; head -c 24 /dev/zero
    printf '\x20\x00\x00\x00\x05\x00\x00\x00\x02\x00\x00\x00\x00\x00\x00\x00hello'
  } > "$corpus/long_folder"
  { printf "${split}QVML\x09\x00\x00\x00"; printf "${settings}i\x00"; head -c 496 /dev/zero
    printf 'QVML\x01\x00\x00\x00'; } > "$corpus/import"
}

seed_char_tables() {
  local work=$work_root/char_tables
  seed char_tables empty ''
  seed char_tables header '\x16\x00\x00\x00\x10\x00\x00\x00'
  CHAR_TABLE_FUZZ_SEED="$work/corpus/written" "${runner[@]}" "$bin/char_tables_fuzz" -runs=0 \
    >/dev/null 2>&1 || true
}

# Files made by the writers inside the target, and a truncated one.
seed_ucp_files() {
  local work=$work_root/ucp_files
  seed ucp_files cut '\x01UCP!\x2d\x00\x0a\x00\x0d\x00\xae\x04\xc0\x08\x00A\x00'
  SETTINGS_FILE_FUZZ_SEEDS="$work/corpus" "${runner[@]}" "$bin/ucp_files_fuzz" -runs=0 \
    >/dev/null 2>&1 || true
}

# A map made by the writer inside the target, and one that breaks off inside a record.
seed_atl_files() {
  local work=$work_root/atl_files
  seed atl_files cut '\x00ATL!\xbb\x06\x04\x01\x00\x00\x00\x2a\x00\x4c\x04\xc0\x02\x00M\x00\x03\x00\xd9\x06\x04\x1e'
  seed atl_files old '\x00ATL!\x2a\x00\xbf\x04\x01\x03\x03\x00\x00\x00\x5f\x04\x04\x09\x40\x00\x00\x00\x00'
  ATL_FILE_FUZZ_SEEDS="$work/corpus" "${runner[@]}" "$bin/atl_files_fuzz" -runs=0 \
    >/dev/null 2>&1 || true
}

# Each installed file under the name the import gives its kind, from the import folder.
seed_settings_import() {
  local corpus=$work_root/settings_import/corpus
  seed settings_import script '\x08\x00-- a script\n'
  { printf '\x00\x00'; cat "$installed/Defaults/Default Application.dtp"; } > "$corpus/detection"
  { printf '\x03\x00'; cat "$installed/Defaults/system.ucp"; } > "$corpus/system"
  { printf '\x04\x00'; cat "$installed/Defaults/menu.ucp"; } > "$corpus/menu"
  { printf '\x05\x01'; cat "$installed/Defaults/SYS00044.VS001"; } > "$corpus/scheme"
  { printf '\x07\x00'; cat "$installed/Defaults/syv00044.hkA1"; } > "$corpus/hotkeys"
}

# Schemes made by the writer inside the target, and a truncated one.
seed_verbosity_files() {
  local work=$work_root/verbosity_files
  seed verbosity_files cut '\x00VRB!\x32\x00\x30\x00\x2f\x00\x25\x07\x04\x01\x00\x00\x00\x20\x07\x02\x05'
  VERBOSITY_FILE_FUZZ_SEEDS="$work/corpus" "${runner[@]}" "$bin/verbosity_files_fuzz" -runs=0 \
    >/dev/null 2>&1 || true
}
# A get, a set of a limited field, a set of a text and the synthesiser, and a command.
seed_api32_requests() {
  seed api32_requests get '\x07\xd3\x04\x00\x00\x04\x00\x00\x00'
  seed api32_requests set '\x08\xa5\x06\x00\x00\x01\x00\x00\x00\x05'
  seed api32_requests text '\x08\xf9\x04\x00\x00\x10\x00\x00\x00E\x00c\x00i\x00\x00\x00'
  seed api32_requests command '\x09\x40\x03\x00\x00\x00\x00\x00\x00'
  seed api32_requests wide_get '\x07\xf9\x04\x00\x00\x80\x00\x00\x00'
}
