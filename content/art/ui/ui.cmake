# Shared pictures of the game screens and menus, written to KOVO_CONTENT_BUILD/ui.

# Gameplay: fretboard, strings, frets, lines, hold and chain pieces.
kovo_art(ui/fretboard SOURCE ui/fretboard.svg SIZE 512 1024 TILE vertical
  PURPOSE "fretboard texture, 512 wide for the whole board, tiles vertically, strings sit at x 96, 256 and 416")
kovo_art(ui/fret_line SOURCE ui/fret_line.svg SIZE 512 24 PURPOSE "fret bar laid across the board once per second of song")
set(BODY_LIGHT "#FFFFFF")
set(BODY_MID "#E4EAF2")
set(BODY_DARK "#737E8E")
kovo_art(ui/string_line SOURCE skins/string.svg.in SIZE 24 256 TILE vertical
  PURPOSE "white string line to tint with a lane colour, tiles vertically")
kovo_art(ui/hit_line SOURCE ui/hit_line.svg SIZE 1024 64 PURPOSE "glowing line through the pressdown buttons where notes are hit and missed")
kovo_art(ui/hold_line SOURCE ui/hold_line.svg SIZE 64 256 TILE vertical
  PURPOSE "white hold line of a long note, tinted with the note colour, tiles vertically")
kovo_art(ui/hold_glow SOURCE ui/hold_glow.svg SIZE 128 128 PURPOSE "white glow at the top of a hold line, tinted")
kovo_art(ui/hold_end SOURCE ui/hold_end.svg SIZE 96 32 PURPOSE "marker at the end of a hold")
kovo_art(ui/chain_connector SOURCE ui/chain_connector.svg SIZE 48 128 TILE vertical
  PURPOSE "chrome band with a dark outline linking chain notes, stretched along its length and tinted")
# The head the note templates are made with, before a view takes its skin's picture: the skins' head in
# neutral chrome.
set(SHAPE "${KOVO_SHAPE_CIRCLE}")
set(BODY_LIGHT "#FFFFFF")
set(BODY_MID "#C9D0DA")
set(BODY_DARK "#5C6470")
set(RIM_LIGHT "#FFFFFF")
set(RIM_MID "#AEB8C4")
set(RIM_DARK "#3C4654")
set(DECOR "")
set(EXTRA "")
kovo_art(ui/note_head SOURCE skins/note.svg.in SIZE 160 160 PURPOSE "neutral note head of the note templates, light so it takes a tint")
kovo_art(ui/chain_node SOURCE ui/chain_node.svg SIZE 96 96 PURPOSE "head of a chain note after the first, light so it takes a tint")

# Stage effects.
set(EDGE_X 0)
set(TUBE_X 6)
set(TUBE_CORE_X 13)
kovo_art(ui/light_left SOURCE ui/light_side.svg.in SIZE 256 1024 PURPOSE "white side light at the left edge, tinted per effect")
set(EDGE_X 256)
set(TUBE_X 230)
set(TUBE_CORE_X 237)
kovo_art(ui/light_right SOURCE ui/light_side.svg.in SIZE 256 1024 PURPOSE "white side light at the right edge, tinted per effect")
set(OUTER "M256,500 C140,500 90,430 110,350 C120,300 150,270 160,230 C175,280 190,300 205,300 C195,240 215,170 250,90 C262,160 300,210 305,280 C318,260 330,230 335,200 C370,250 400,300 400,360 C410,440 360,500 256,500Z")
set(INNER "M256,500 C190,500 165,460 175,410 C185,370 210,350 215,320 C235,350 240,360 250,360 C248,310 258,260 270,220 C285,280 320,320 330,380 C345,450 310,500 256,500Z")
set(frame 0)
foreach(seed 3 8 13 21 34 55)
  set(SEED ${seed})
  math(EXPR DISPLACE "48 + (${frame} % 3) * 8")
  kovo_art(ui/flame_${frame} SOURCE ui/flame.svg.in SIZE 512 512 PURPOSE "frame ${frame} of the six-frame stage fire loop")
  math(EXPR frame "${frame} + 1")
endforeach()

# Button colour sets: light, mid and dark tones of a glossy body.
set(KOVO_BUTTON_green "#C4FF8A" "#3CC83C" "#0E6A1E")
set(KOVO_BUTTON_blue "#A8DEFF" "#2A8CFF" "#0C3A9A")
set(KOVO_BUTTON_red "#FFB8A8" "#F0383A" "#7A0A16")
set(KOVO_BUTTON_orange "#FFF0A0" "#FFAA1A" "#A04E00")
set(KOVO_BUTTON_purple "#E4C0FF" "#9A4CFF" "#3A0E8A")
set(KOVO_BUTTON_grey "#D0D4DC" "#7A808C" "#343A44")
macro(_kovo_button_colors set)
  list(GET KOVO_BUTTON_${set} 0 BTN_LIGHT)
  list(GET KOVO_BUTTON_${set} 1 BTN_MID)
  list(GET KOVO_BUTTON_${set} 2 BTN_DARK)
endmacro()

# Round icon buttons: name, colour set, what it is for.
set(kovo_round_buttons
  "pause|blue|pause button of the game screen"
  "play|green|play button (song list, menu)"
  "restart|orange|restart button (pause panel, results)"
  "menu|blue|menu button (pause panel, results)"
  "home|blue|back to the main menu"
  "yes|green|yes button of popups (continue offer)"
  "no|red|no button of popups"
  "next|green|next song button of the results screen"
  "back|blue|back button of the song list and other screens"
  "left|purple|left arrow of the skin chooser"
  "right|purple|right arrow of the skin chooser"
  "settings|purple|settings button of the main menu"
  "share|blue|share button"
  "like|red|like button of the social page"
  "rate|orange|rate the game button"
  "exit|red|exit button of the main menu"
  "refresh|blue|refresh button of the local song list"
  "add|green|add a local song button"
  "download|green|download button of a song row"
  "close|red|close button of popups"
  "trophy|orange|scores and achievements button"
  "video|purple|free coins for a rewarded video"
  "coins|orange|coin store button")
foreach(item IN LISTS kovo_round_buttons)
  string(REPLACE "|" ";" fields "${item}")
  list(GET fields 0 icon)
  list(GET fields 1 colors)
  list(GET fields 2 purpose)
  _kovo_button_colors(${colors})
  _kovo_fragment(ICON icons/${icon}.svg)
  kovo_art(ui/btn_${icon} SOURCE ui/round_button.svg.in SIZE 192 192 PURPOSE "${purpose}")
endforeach()
set(ICON "")

# Wide nine-slice buttons; the screens put their localized label on them.
foreach(colors green blue red orange grey)
  _kovo_button_colors(${colors})
  kovo_art(ui/btn_wide_${colors} SOURCE ui/wide_button.svg.in SIZE 480 160 SLICE 56 56 56 56
    PURPOSE "wide ${colors} button for a text label, nine-slice")
endforeach()

# Panels, nine-slice.
function(_kovo_panel name width height radius border top bottom glow purpose)
  set(W ${width})
  set(H ${height})
  set(R ${radius})
  set(PANEL_TOP ${top})
  set(PANEL_BOTTOM ${bottom})
  set(GLOW ${glow})
  set(RIM_LIGHT "#F4F7FA")
  set(RIM_MID "#8A94A2")
  set(RIM_DARK "#2A303A")
  set(SHADOW 7)
  set(SHADOW_X 8)
  set(SHADOW_Y 14)
  math(EXPR SHADOW_W "${W} - 16")
  math(EXPR SHADOW_H "${H} - 20")
  set(RIM_X 4)
  math(EXPR RIM_W "${W} - 8")
  math(EXPR RIM_H "${H} - 12")
  set(IN_X 10)
  math(EXPR IN_W "${W} - 20")
  math(EXPR IN_H "${H} - 24")
  math(EXPR R_IN "${R} - 6")
  set(HL_X ${R})
  set(HL_Y 16)
  math(EXPR HL_W "${W} - 2 * ${R}")
  kovo_art(ui/${name} SOURCE ui/panel.svg.in SIZE ${W} ${H} SLICE ${border} ${border} ${border} ${border} PURPOSE "${purpose}")
endfunction()
_kovo_panel(popup_panel 512 512 56 96 "#22305A" "#0A0F1E" "#7FC8FF" "popup panel (pause, continue, coins, rating, messages), nine-slice")
_kovo_panel(panel_row 640 160 30 48 "#1C2338" "#0C1020" "#FFFFFF" "song list row, nine-slice")
_kovo_panel(panel_row_selected 640 160 30 48 "#2E4588" "#13214E" "#FFD23C" "selected song list row, nine-slice")
kovo_art(ui/popup_header SOURCE ui/popup_header.svg SIZE 512 128 SLICE 72 40 72 40
  PURPOSE "ribbon behind a popup title, nine-slice")
kovo_art(ui/hud_pill SOURCE ui/hud_pill.svg SIZE 256 96 SLICE 48 48 48 48
  PURPOSE "dark rounded backdrop for counters and labels over the game, nine-slice")

# Toggles and switches.
_kovo_button_colors(orange)
set(EDGE "#5A2A00")
set(GLOW "#FFB020")
set(GLOW_OPACITY 0.8)
set(GLOSS 0.45)
kovo_art(ui/toggle_on SOURCE ui/toggle.svg.in SIZE 240 96 SLICE 40 40 40 40 PURPOSE "difficulty tab, selected, nine-slice")
set(BTN_LIGHT "#4A5468")
set(BTN_MID "#283042")
set(BTN_DARK "#141824")
set(EDGE "#05070A")
set(GLOW "#000000")
set(GLOW_OPACITY 0.5)
set(GLOSS 0.12)
kovo_art(ui/toggle_off SOURCE ui/toggle.svg.in SIZE 240 96 SLICE 40 40 40 40 PURPOSE "difficulty tab, not selected, nine-slice")
set(TRACK_DARK "#0E6A1E")
set(TRACK_LIGHT "#4CE04C")
set(KNOB_X 148)
set(LABEL "I")
set(LABEL_X 62)
kovo_art(ui/switch_on SOURCE ui/switch.svg.in SIZE 192 96 PURPOSE "settings switch, on")
set(TRACK_DARK "#14181F")
set(TRACK_LIGHT "#3A4250")
set(KNOB_X 44)
set(LABEL "O")
set(LABEL_X 130)
kovo_art(ui/switch_off SOURCE ui/switch.svg.in SIZE 192 96 PURPOSE "settings switch, off")

# Bars.
kovo_art(ui/progress_bg SOURCE ui/progress_bg.svg SIZE 256 48 SLICE 24 24 24 24
  PURPOSE "trough of progress bars and sliders (loading, downloads, note speed), nine-slice")
_kovo_button_colors(green)
kovo_art(ui/progress_fill SOURCE ui/progress_fill.svg.in SIZE 240 32 SLICE 16 16 16 16
  PURPOSE "fill of progress bars, sits 8 pixels inside the trough, nine-slice")
kovo_art(ui/slider_knob SOURCE ui/slider_knob.svg SIZE 96 96 PURPOSE "knob of sliders (note speed)")
kovo_art(ui/special_bar_frame SOURCE ui/special_bar_frame.svg SIZE 96 600
  PURPOSE "frame of the special-mode charge bar with five segment slots (areas in ui/slices.json)")

# HUD pieces.
kovo_art(ui/badge_x2 SOURCE ui/badge_x2.svg SIZE 192 112 PURPOSE "badge shown while the coin multiplier is in force")
kovo_art(ui/countdown_ring SOURCE ui/countdown_ring.svg SIZE 360 360 PURPOSE "backdrop of the three-two-one countdown number")
kovo_art(ui/spinner SOURCE ui/spinner.svg SIZE 128 128 PURPOSE "loading spinner, rotated while waiting")

# Stars and coins.
set(STAR_LIGHT "#FFFFFF")
set(STAR_MID "#FFD23C")
set(STAR_DARK "#D86A00")
set(RIM_LIGHT "#FFF4BF")
set(RIM_DARK "#8A4A00")
set(GLOSS 0.85)
set(HALO "#FFD23C")
set(HALO_OPACITY 0.6)
kovo_art(ui/star_full SOURCE ui/star.svg.in SIZE 256 256 PURPOSE "earned star of the results screen and the rating prompt")
kovo_art(ui/star_full_small SOURCE ui/star.svg.in SIZE 64 64 PURPOSE "earned star of a song row")
set(STAR_LIGHT "#6A7384")
set(STAR_MID "#343B48")
set(STAR_DARK "#161A22")
set(RIM_LIGHT "#9AA3B0")
set(RIM_DARK "#2A303A")
set(GLOSS 0.25)
set(HALO_OPACITY 0)
kovo_art(ui/star_empty SOURCE ui/star.svg.in SIZE 256 256 PURPOSE "star not earned, results screen and rating prompt")
kovo_art(ui/star_empty_small SOURCE ui/star.svg.in SIZE 64 64 PURPOSE "star not earned, song row")
kovo_art(ui/coin SOURCE ui/coin.svg SIZE 128 128 PURPOSE "coin of counters, rewards and the coin count-in")
kovo_art(ui/coin_small SOURCE ui/coin.svg SIZE 48 48 PURPOSE "small coin beside prices and counters")

# Particles, white so the particle systems tint them.
kovo_art(ui/particle_dot SOURCE ui/particle_dot.svg SIZE 64 64 PURPOSE "soft round particle")
kovo_art(ui/particle_spark SOURCE ui/particle_spark.svg SIZE 64 64 PURPOSE "four-pointed spark particle")
kovo_art(ui/particle_ring SOURCE ui/particle_ring.svg SIZE 64 64 PURPOSE "ring particle of hit bursts")

# Title and backdrop.
kovo_art(ui/logo SOURCE ui/logo.svg SIZE 900 420 PURPOSE "game title of the splash, loading and main menu screens")
kovo_art(ui/bg_menu SOURCE ui/bg_menu.svg SIZE 1080 1920 PURPOSE "backdrop of the menu screens, full portrait canvas")

# Hit-type words per language, read through the {lang} placeholder: ui/lang/{lang}/combo_<type>.png.
set(kovo_words_en PERFECT GOOD BAD MISS)
set(kovo_words_fr PARFAIT BIEN MAUVAIS "RATÉ")
set(kovo_words_de PERFEKT GUT SCHLECHT VERFEHLT)
set(kovo_words_it PERFETTO BENE MALE MANCATO)
set(kovo_words_pt PERFEITO BOM RUIM ERROU)
set(kovo_words_ru "ОТЛИЧНО" "ХОРОШО" "ПЛОХО" "ПРОМАХ")
set(kovo_words_es PERFECTO BIEN MAL FALLO)
set(kovo_word_types perfect good bad miss)
set(kovo_word_colors_perfect "#FFFBD0" "#FFC21A" "#FF5A00")
set(kovo_word_colors_good "#E4FFC8" "#5CE040" "#0E8A2A")
set(kovo_word_colors_bad "#DCE8FF" "#5A8CFF" "#2A2AA0")
set(kovo_word_colors_miss "#FFC8C8" "#FF3A3A" "#8A0A14")
foreach(lang en fr de it pt ru es)
  foreach(index RANGE 3)
    list(GET kovo_word_types ${index} type)
    list(GET kovo_words_${lang} ${index} WORD)
    list(GET kovo_word_colors_${type} 0 WORD_LIGHT)
    list(GET kovo_word_colors_${type} 1 WORD_MID)
    list(GET kovo_word_colors_${type} 2 WORD_DARK)
    # Drawn at its natural width first, then fitted (narrowed if long) into the final picture.
    kovo_art(ui/lang/${lang}/combo_${type} SOURCE ui/combo_word.svg.in SIZE 1400 240 INTERMEDIATE)
    set(RAW ${KOVO_ART_WORK_DIR}/ui/lang/${lang}/combo_${type}.png)
    kovo_compose(ui/lang/${lang}/combo_${type} LAYOUT ui/combo_word.json.in SIZE 640 200 INPUTS ${RAW}
      PADDED PURPOSE "${type} hit-type word in ${lang}")
  endforeach()
endforeach()
